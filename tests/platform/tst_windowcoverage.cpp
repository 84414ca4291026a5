/*
 * Checks when a window counts as wholly covered, and in which sessions the stacking of windows is
 * considered at all. Both tests are tables fed with made-up rectangles or environment variables,
 * so the outcome does not depend on the desktop they run on. In the coverage rows only the part of
 * a window that lies on some monitor matters, and the windows above it count together, not one by
 * one.
 */
#include "WindowCoverage.h"

#include <QTest>

class TestWindowCoverage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void covered_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QList<QRect>>("above");
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<bool>("covered");
        const QList<QRect> one{QRect(0, 0, 1920, 1080)};
        // Two monitors of different heights side by side: below the smaller one lies a gap
        // that belongs to the root window but to no monitor.
        const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)};
        // Spans x 100 to 399 and y 100 to 299; the rows below are measured against these edges.
        const QRect w(100, 100, 300, 200);
        QTest::newRow("nothing above") << w << QList<QRect>{} << one << false;
        QTest::newRow("one window covers it") << w << QList<QRect>{QRect(50, 50, 400, 300)} << one
                                              << true;
        QTest::newRow("exactly its size") << w << QList<QRect>{w} << one << true;
        // The window above ends at x 398, so column 399 stays visible.
        QTest::newRow("a one-pixel sliver shows")
            << w << QList<QRect>{QRect(100, 100, 299, 200)} << one << false;
        // The halves span x 100 to 249 and 250 to 399. Neither covers the window alone, but they
        // meet without a gap.
        QTest::newRow("two windows together cover it")
            << w << QList<QRect>{QRect(100, 100, 150, 200), QRect(250, 100, 150, 200)} << one
            << true;
        // The second window starts at x 251, which leaves column 250 open.
        QTest::newRow("two windows with a gap between them")
            << w << QList<QRect>{QRect(100, 100, 150, 200), QRect(251, 100, 149, 200)} << one
            << false;
        // It ends at x -201, left of the monitor. With no pixel to show it counts as covered,
        // though nothing lies above it.
        QTest::newRow("off every monitor") << QRect(-500, 100, 300, 200) << QList<QRect>{} << one
                                           << true;
        // The monitor ends at x 1919, so only x 1800 to 1919 needs covering, and the window above
        // reaches exactly that far.
        QTest::newRow("partly off the screen, the rest covered")
            << QRect(1800, 100, 300, 200) << QList<QRect>{QRect(1700, 0, 220, 400)} << one << true;
        QTest::newRow("partly off the screen, the rest shown")
            << QRect(1800, 100, 300, 200) << QList<QRect>{} << one << false;
        QTest::newRow("in the gap between monitors")
            << QRect(2000, 800, 300, 200) << QList<QRect>{} << two << true;
        // The second monitor ends at y 719. Of the window's y 620 to 819 only the first 100 rows
        // can be seen, and the window above covers y 600 to 729.
        QTest::newRow("half in the gap, the monitor half covered")
            << QRect(2000, 620, 300, 200) << QList<QRect>{QRect(1990, 600, 400, 130)} << two
            << true;
        QTest::newRow("half in the gap, the monitor half shown")
            << QRect(2000, 620, 300, 200) << QList<QRect>{} << two << false;
        // Here x 1920 to 2099 lies on the second monitor and stays open.
        QTest::newRow("across two monitors, one side covered")
            << QRect(1800, 100, 300, 200) << QList<QRect>{QRect(1700, 0, 220, 400)} << two
            << false;
        QTest::newRow("no monitors at all") << w << QList<QRect>{} << QList<QRect>{} << true;
        QTest::newRow("empty window") << QRect(100, 100, 0, 0) << QList<QRect>{} << one << true;
    }
    void covered()
    {
        QFETCH(QRect, window);
        QFETCH(QList<QRect>, above);
        QFETCH(QList<QRect>, monitors);
        QFETCH(bool, covered);
        QCOMPARE(WindowCoverage::isCovered(window, above, monitors), covered);
    }

    void stackingCountsOnlyInAnX11Session_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<bool>("counts");
        QTest::newRow("X11") << "x11" << "" << true;
        // A session type of x11 decides the matter even when a Wayland display is named.
        QTest::newRow("X11 started from a Wayland terminal") << "x11" << "wayland-0" << true;
        QTest::newRow("Wayland") << "wayland" << "wayland-0" << false;
        QTest::newRow("no session type, a Wayland display") << "" << "wayland-1" << false;
    }
    void stackingCountsOnlyInAnX11Session()
    {
        QFETCH(QString, type);
        QFETCH(QString, waylandDisplay);
        QFETCH(bool, counts);
        // Starts empty and not as a copy of the system environment, so the session running the
        // test cannot influence the result.
        QProcessEnvironment env;
        env.insert("XDG_SESSION_TYPE", type);
        env.insert("WAYLAND_DISPLAY", waylandDisplay);
        QCOMPARE(WindowCoverage::stackingCounts(SessionKind::detect(env)), counts);
    }
};

QTEST_GUILESS_MAIN(TestWindowCoverage)
#include "tst_windowcoverage.moc"
