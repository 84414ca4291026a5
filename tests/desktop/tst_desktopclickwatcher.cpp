/*
 * Checks when a click counts as landing on the bare desktop, in which sessions such clicks can be
 * seen, and how a double click there flips the hide-all state. The first two tests are
 * table-driven and call static functions with made-up windows and environments. The last drives a
 * watcher through a fake click monitor and a fake window list, and reads the result from the
 * shared EditState.
 */
#include "DesktopClickWatcher.h"
#include "EditState.h"
#include "FakeClickMonitor.h"
#include "FakeDesktopWindowList.h"
#include "TestMode.h"

#include <QSignalSpy>
#include <QTest>

class TestDesktopClickWatcher final : public QObject {
    Q_OBJECT
private:
    EditState m_edit;
    bool m_iconsShown = false;

private Q_SLOTS:
    // Qt Test runs this once before the other slots; the check that setEnabled(true) leaves the
    // watcher disabled relies on it.
    void initTestCase() { TestMode::enable(); }

    void bareDesktop_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("bare");
        // An ordinary window at top-left (100, 100), 400 by 300; the screen is 1000 high.
        QTest::newRow("wallpaper") << QPointF(50, 950) << true;
        // Points count y upwards from the bottom and window rectangles count it downwards from the
        // top, so y 800 becomes 1000 - 800 = 200, inside the window's 100 to 399.
        QTest::newRow("inside the window") << QPointF(200, 800) << false;
        QTest::newRow("its top-left corner") << QPointF(100, 900) << false;
        // The left edge is inclusive and the right one is not: 100 + 400 = 500 is the first column
        // outside.
        QTest::newRow("just past its right edge") << QPointF(500, 800) << true;
        // Flipped, this is (700, 700), inside the window at level -1, which does not cover the
        // desktop; level 1 does.
        QTest::newRow("over a window below ordinary ones") << QPointF(700, 300) << true;
        QTest::newRow("over a window above ordinary ones") << QPointF(900, 50) << false;
    }
    void bareDesktop()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, bare);
        const QList<DesktopWindowInfo> windows{
            {QRect(100, 100, 400, 300), 0},
            {QRect(600, 600, 200, 200), -1},
            {QRect(850, 900, 100, 100), 1},
        };
        QCOMPARE(DesktopClickWatcher::isBareDesktop(point, windows, 1000), bare);
    }

    void onlyAnX11SessionSeesTheDesktopsClicks_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("reason");
        // An empty reason marks a session where the watcher works.
        QTest::newRow("X11") << "x11" << "GNOME" << "";
        QTest::newRow("GNOME on Wayland")
            << "wayland" << "GNOME"
            << "Double-clicking the desktop hides the widgets only in an X11 session: in this "
               "Wayland session of GNOME, clicks on the desktop do not reach Tessaly. Use Hide "
               "Widgets in Tessaly's menu, or choose an X11 (Xorg) session when you log in.";
        QTest::newRow("unknown compositor")
            << "wayland" << ""
            << "Double-clicking the desktop hides the widgets only in an X11 session: in this "
               "Wayland session, clicks on the desktop do not reach Tessaly. Use Hide Widgets in "
               "Tessaly's menu, or choose an X11 (Xorg) session when you log in.";
    }
    void onlyAnX11SessionSeesTheDesktopsClicks()
    {
        QFETCH(QString, type);
        QFETCH(QString, desktop);
        QFETCH(QString, reason);
        // Starts empty, so the session running the tests cannot affect the result.
        QProcessEnvironment env;
        env.insert("XDG_SESSION_TYPE", type);
        env.insert("XDG_CURRENT_DESKTOP", desktop);
        const SessionKind session = SessionKind::detect(env);
        QCOMPARE(DesktopClickWatcher::worksIn(session), reason.isEmpty());
        QCOMPARE(DesktopClickWatcher::unavailableReason(session), reason);
    }

    void doubleClickTogglesHideAll()
    {
        auto monitorOwned = std::make_unique<FakeClickMonitor>();
        auto windowsOwned = std::make_unique<FakeDesktopWindowList>();
        // Taken before the moves below, which leave both unique_ptrs null.
        FakeClickMonitor& monitor = *monitorOwned;
        FakeDesktopWindowList& windows = *windowsOwned;
        DesktopClickWatcher watcher(m_edit, std::move(monitorOwned), std::move(windowsOwned));
        watcher.setFlipHeightProvider([] { return 1000.0; });
        watcher.setIconsShownProvider([this] { return m_iconsShown; });
        windows.windows = {{QRect(100, 100, 400, 300), 0}};
        QSignalSpy toggled(&m_edit, &EditState::allHiddenChanged);

        // Under a test harness the watch is never installed.
        watcher.setEnabled(true);
        QVERIFY(!watcher.isEnabled());
        monitor.start();

        monitor.press(1, {50, 950});
        monitor.press(2, {50, 950});
        // Waits with the event loop running, so the toggle need not arrive within press().
        QTRY_COMPARE(toggled.size(), 1);
        QVERIFY(m_edit.allHidden());

        monitor.press(2, {200, 800}); // on another program's window
        m_iconsShown = true;
        monitor.press(2, {50, 950}); // the desktop draws icons: nothing
        m_iconsShown = false;
        monitor.press(3, {50, 950}); // a triple click is not a double click
        monitor.press(2, {60, 940});
        // Of the four presses since the first toggle, just the last may count; another toggle
        // would push the total past 2.
        QTRY_COMPARE(toggled.size(), 2);
        QVERIFY(!m_edit.allHidden());
        monitor.stop();
    }
};

QTEST_MAIN(TestDesktopClickWatcher)
#include "tst_desktopclickwatcher.moc"
