// Runs under scripts/with-desktop: a real X server and window manager, real pointer events.
#include "AppStore.h"
#include "Catalogue.h"
#include "DesktopClickWatcher.h"
#include "DesktopWindowManager.h"
#include "DisplayIdentity.h"
#include "DragRegionView.h"
#include "LastScreenSignature.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "Ticker.h"
#include "WidgetPanel.h"
#include "X11Desktop.h"
#include "X11DesktopWindowList.h"
#include "XInputClickMonitor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

// Checks desktop panels end to end: a manager built over a store in a temporary directory puts up
// real windows, xdotool supplies the pointer input, and the results are read back from the model,
// from Qt and from the X server. Widget frames are in logical coordinates with y up, while Qt and
// xdotool work with y down, so the helpers convert before clicking or comparing. Window manager
// and server answer asynchronously, which is why the tests poll for a state first and check what
// goes with it afterwards. The numbers in the tests rest on a 1920x1080 screen and on the six
// widgets a fresh store gives.
Q_DECLARE_METATYPE(CodableRect)

namespace {
// A panel carries one of these two at a time: below as an ordinary widget, above while its
// "floating" setting is on.
const QByteArray below = "_NET_WM_STATE_BELOW";
const QByteArray above = "_NET_WM_STATE_ABOVE";

bool xdotool(const QStringList& args)
{
    // The wait blocks without running our event loop, so presses sent to our own windows are
    // handled only later, when a test polls. A run past five seconds is killed and reaped before
    // returning, and counts as failed, as does a crash or a non-zero exit.
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForFinished(5000)) {
        qWarning() << "xdotool did not finish:" << args;
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

/// Puts the pointer at `at` and waits until it is there. (xdotool's --sync waits for a
/// change, so the pointer first leaves the spot.)
bool movePointer(QPoint at)
{
    return xdotool({"mousemove", QString::number(at.x() + 1), QString::number(at.y() + 1)})
        && xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
}

// Holds the left button from `from` through the points of `path` and lets go at the last one. The
// points are absolute screen positions, not steps from one another. A failed QVERIFY marks the
// test failed but returns from this helper alone; the calling test runs on to its next check.
void pointerDrag(QPoint from, const QList<QPoint>& path)
{
    X11Desktop::flush(); // xdotool runs outside our event loop
    QVERIFY(movePointer(from));
    QVERIFY(xdotool({"mousedown", "1"}));
    for (const QPoint& p : path)
        QVERIFY(xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())}));
    QVERIFY(xdotool({"mouseup", "1"}));
}

void click(QPoint at, int repeat = 1)
{
    X11Desktop::flush();
    QVERIFY(movePointer(at));
    // One xdotool run makes all the presses, 60 ms apart, so that `repeat` 2 counts as a
    // double-click. Two separate calls would put a process start and two pointer moves between the
    // presses.
    QVERIFY(xdotool({"click", "--repeat", QString::number(repeat), "--delay", "60", "1"}));
}

// Looks the window up in a list fetched anew at each call, so the result is a snapshot. Tests that
// wait for a change call it again on each poll rather than keep the first answer.
std::optional<X11Desktop::ClientWindow> client(WId id)
{
    for (const auto& w : X11Desktop::clientWindows()) {
        if (w.id == id)
            return w;
    }
    return std::nullopt;
}

/// The window that has the keyboard on the server (xdotool getwindowfocus), 0 when unknown.
quint64 inputFocus()
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    if (!process.waitForFinished(5000))
        return 0;
    // Empty or non-numeric output converts to 0, so a failed query gives the same "unknown" as a
    // timeout.
    return process.readAllStandardOutput().trimmed().toULongLong();
}

// The entry names under /proc/self/fd are descriptor numbers, so subtracting an earlier set from a
// later one leaves those opened in between. QDir::System is the filter that lists sockets, which
// is what one more X connection would add.
QSet<int> openDescriptors()
{
    QSet<int> out;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System))
        out.insert(name.toInt());
    return out;
}

// Asks the X server rather than QWidget::isVisible(), which would already be true once show() was
// called, before the window manager had mapped anything.
bool mapped(QWidget* w)
{
    const auto c = client(w->winId());
    return c && c->viewable;
}

/// Which top-level windows of ours got a mouse press.
class PressRecorder final : public QObject {
public:
    // In order of arrival and with repeats: a double-click adds its window twice. A test installs
    // the recorder on qApp itself and removes it when done.
    QList<QWidget*> pressed;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window gets each press once, before any widget in it.
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) {
            // The press arrives at a QWindow, so the widget that owns it is found by comparing
            // window handles. Returning false below lets the event go on to its target.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->windowHandle() == watched)
                    pressed.append(top);
            }
        }
        return false;
    }
};
} // namespace

class TestX11Desktop final : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QtDisplayArrangement> m_displays;
    std::unique_ptr<SessionSignals> m_session;
    std::unique_ptr<Ticker> m_ticker;
    // Built from the store, displays, session and ticker, so it is declared after them and, as
    // members go in reverse order, destroyed before them.
    std::unique_ptr<DesktopWindowManager> m_manager;
    // Height of the first screen, set in init() and used to turn y-up frames into Qt's y-down
    // ones. With 1080, a clock at y 920 and 130 high has its top at 1080 - (920 + 130) = 30.
    double m_height = 0;

    WidgetModelPtr widgetOfKind(WidgetKind kind, int nth = 0) const
    {
        for (const auto& m : m_store->widgets()) {
            // `nth` is counted down only when the kind matches, because && stops at the first
            // false. With nth = 2 the first two matches take it to 1 and 0, and the third is
            // returned. Too few matches give null.
            if (m->kind() == kind && nth-- == 0)
                return m;
        }
        return nullptr;
    }
    WidgetPanel* panel(const WidgetModelPtr& m) const { return m_manager->panel(m->id()); }
    QRect qtRect(const CodableRect& r) const { return ScreenCoordinates::toQt(r, m_height).toRect(); }
    QPoint qtCentre(const CodableRect& r) const { return qtRect(r).center(); }
    /// Where the chrome's resize grip of the widget is, in Qt's screen coordinates.
    QPoint gripOf(const WidgetModelPtr& m) const
    {
        // A panel can have several drag regions; the visible one in resize mode is the grip. The
        // tests turn edit mode on before asking, and check for the null point that means no grip
        // was found.
        for (DragRegionView* region : panel(m)->findChildren<DragRegionView*>()) {
            if (region->mode() == WindowTracker::Mode::resize && region->isVisible())
                return region->mapToGlobal(region->rect().center());
        }
        return {};
    }
    int mappedPanels() const
    {
        int n = 0;
        for (const auto& m : m_store->widgets())
            n += mapped(panel(m));
        return n;
    }

private Q_SLOTS:
    // Qt Test runs this before each test slot and cleanup() after it, so a test starts from a new,
    // empty directory and cannot see the layout another one left.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_dir->path());
        m_store->setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
        m_store->load();
        m_height = ScreenCoordinates::firstScreenHeight().value();
        m_displays = std::make_unique<QtDisplayArrangement>();
        m_session = std::make_unique<SessionSignals>();
        m_ticker = std::make_unique<Ticker>();
        m_manager = std::make_unique<DesktopWindowManager>(*m_store, *m_displays, *m_session,
                                                           *m_ticker);
        m_manager->start();
        // No test begins until the server shows all six panels; later counts such as 5 after
        // hiding one start from here.
        QTRY_COMPARE(mappedPanels(), 6);
    }
    void cleanup()
    {
        // The manager goes before the store it was given by reference. The displays, session and
        // ticker stay until the next init() replaces them, when no manager is left to use them.
        m_manager.reset();
        m_store.reset();
        LastScreenSignature::setProvider({});
        // Windows disappear from the server some time after their widgets are destroyed. Without
        // this wait the next test could count leftover windows or find them in the stacking order.
        QTRY_VERIFY(X11Desktop::clientWindows().isEmpty());
    }

    void theArrangementHasAStableSignature()
    {
        // Two readings with no change in between must be equal. The signature is then the
        // display's name, its position and its size: "display" at 0,0 with 1920x1080.
        const ScreenArrangement first = m_displays->arrangement();
        QCOMPARE(first.screens.size(), 1);
        QCOMPARE(first.main, 0);
        QCOMPARE(first, m_displays->arrangement());
        // Xvfb reports no EDID, so the display is the anonymous one.
        QCOMPARE(DisplayIdentity::screenSignature(first.screens),
                 QStringLiteral("display@0,0,1920x1080"));
        QCOMPARE(LastScreenSignature::get(), QStringLiteral("display@0,0,1920x1080"));
    }

    void panelsStandOnTheDesktop()
    {
        for (const auto& model : m_store->widgets()) {
            const WId id = panel(model)->winId();
            const auto c = client(id);
            QVERIFY(c && c->viewable);
            // Polled because the window manager may place the window first and honour the
            // requested position later. Dereferencing the result relies on the check just above
            // that the window is listed.
            QTRY_COMPARE(client(id)->bounds, qtRect(model->frame()));
            const auto states = X11Desktop::windowStates(id);
            for (const QByteArray& s : {below, QByteArray("_NET_WM_STATE_SKIP_TASKBAR"),
                                        QByteArray("_NET_WM_STATE_SKIP_PAGER")})
                QVERIFY2(states.contains(s), s.constData());
            // Some window managers (openbox) keep "on every workspace" in _NET_WM_DESKTOP
            // alone and drop the sticky state they do not implement.
            if (X11Desktop::wmSupports("_NET_WM_STATE_STICKY"))
                QVERIFY(states.contains("_NET_WM_STATE_STICKY"));
            QVERIFY(!states.contains(above));
            // 0xFFFFFFFF is the value the window manager specification gives _NET_WM_DESKTOP for a
            // window on all desktops.
            QCOMPARE(X11Desktop::cardinal(id, "_NET_WM_DESKTOP"), std::optional<quint32>(0xFFFFFFFFu));
        }
    }

    void floatingGoesAboveAndBack()
    {
        const auto model = widgetOfKind(WidgetKind::clock);
        const WId id = panel(model)->winId();
        model->setBool(QStringLiteral("floating"), true);
        QTRY_VERIFY(X11Desktop::windowStates(id).contains(above));
        QVERIFY(!X11Desktop::windowStates(id).contains(below));
        model->setBool(QStringLiteral("floating"), false);
        QTRY_VERIFY(X11Desktop::windowStates(id).contains(below));
        QVERIFY(!X11Desktop::windowStates(id).contains(above));
        // The states survive an unmap and map.
        model->setHidden(true);
        QTRY_VERIFY(!mapped(panel(model)));
        model->setHidden(false);
        QTRY_VERIFY(mapped(panel(model)));
        // Window managers remove _NET_WM_STATE when a window is withdrawn, so the states have to
        // be requested again for the new mapping. The same window id is used throughout, so this
        // also relies on the native window not being recreated.
        QTRY_VERIFY(X11Desktop::windowStates(id).contains("_NET_WM_STATE_SKIP_TASKBAR"));
        QVERIFY(X11Desktop::windowStates(id).contains(below));
        QCOMPARE(X11Desktop::cardinal(id, "_NET_WM_DESKTOP"), std::optional<quint32>(0xFFFFFFFFu));
    }

    void hideAndHideAll()
    {
        // A widget's own hidden flag and "hide all" are separate: six panels become five, then
        // none, and lifting "hide all" brings back five, with the calendar still hidden.
        const auto hiddenOne = widgetOfKind(WidgetKind::calendar);
        hiddenOne->setHidden(true);
        QTRY_COMPARE(mappedPanels(), 5);
        QVERIFY(!hiddenOne->isVisible());
        m_store->edit().setAllHidden(true);
        QTRY_COMPARE(mappedPanels(), 0);
        for (const auto& m : m_store->widgets())
            QVERIFY(!m->isVisible());
        m_store->edit().setAllHidden(false);
        QTRY_COMPARE(mappedPanels(), 5);
        QVERIFY(!mapped(panel(hiddenOne)));
        QTRY_VERIFY(widgetOfKind(WidgetKind::clock)->isVisible());
    }

    void coveredPanelsAreNotVisible()
    {
        const auto clock = widgetOfKind(WidgetKind::clock);
        QTRY_VERIFY(clock->isVisible());
        QWidget cover;
        // The clock is at 1630,30 with size 260x130 in Qt's coordinates, so the cover takes
        // 1610,10 with 300x170 and ends just above y 180, where the calendar starts. That leaves
        // the calendar uncovered for the check below.
        cover.setGeometry(qtRect(clock->frame()).adjusted(-20, -20, 20, 20));
        cover.show();
        QTRY_VERIFY(!clock->isVisible());
        QVERIFY(widgetOfKind(WidgetKind::calendar)->isVisible());
        cover.hide();
        QTRY_VERIFY(clock->isVisible());
    }

    void clickThroughReachesTheWindowBelow()
    {
        const auto model = widgetOfKind(WidgetKind::clock);
        WidgetPanel* widget = panel(model);
        // Another desktop window beneath the widget.
        PanelWindow beneath(false);
        // Starts 50 to the left of the clock and 50 below it, y being up, and is 400x300, so it
        // contains the whole 260x130 clock. A press that passes through the clock has to land on
        // it.
        beneath.setFrame({model->frame().x - 50, model->frame().y - 50, 400, 300});
        beneath.orderFront();
        QTRY_VERIFY(mapped(&beneath));
        widget->orderFront();
        const auto stacking = [] {
            QList<quint64> ids;
            for (const auto& w : X11Desktop::clientWindows())
                ids.append(w.id);
            return ids;
        };
        // The client list runs from the bottom of the stack to the top, so the larger index is the
        // window in front. The order must be settled before the first click, or the press could go
        // to the window meant to be beneath.
        QTRY_VERIFY(stacking().indexOf(widget->winId()) > stacking().indexOf(beneath.winId()));
        PressRecorder presses;
        qApp->installEventFilter(&presses);

        click(qtCentre(model->frame()));
        QTRY_COMPARE(presses.pressed, (QList<QWidget*>{widget}));
        model->setBool(QStringLiteral("clickThrough"), true);
        click(qtCentre(model->frame()) + QPoint(3, 3));
        QTRY_COMPARE(presses.pressed, (QList<QWidget*>{widget, &beneath}));
        // Edit mode takes click-through away so the widget can be dragged.
        m_store->edit().setEditing(true);
        // The clickThrough setting is still on here; edit mode overrides it without clearing it.
        click(qtCentre(model->frame()));
        QTRY_COMPARE(presses.pressed, (QList<QWidget*>{widget, &beneath, widget}));
        qApp->removeEventFilter(&presses);
    }

    void clickingAWidgetKeepsTheFocus()
    {
        QWidget ordinary;
        ordinary.setWindowTitle(QStringLiteral("ordinary"));
        ordinary.setGeometry(700, 300, 300, 200);
        ordinary.show();
        ordinary.activateWindow();
        // The ordinary window must really hold the focus before the click, or finding it focused
        // afterwards would prove nothing about the widget.
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(ordinary.winId()));
        PressRecorder presses;
        qApp->installEventFilter(&presses);

        const auto clock = widgetOfKind(WidgetKind::clock);
        click(qtCentre(clock->frame()));
        QTRY_COMPARE(presses.pressed.size(), 1);
        // The window manager takes requests in order: once it has moved the ordinary window
        // (asked after the click, on our own connection), it has acted on the click.
        const QPoint at = client(ordinary.winId())->bounds.topLeft();
        ordinary.move(ordinary.pos() + QPoint(10, 0));
        QTRY_COMPARE(client(ordinary.winId())->bounds.topLeft(), at + QPoint(10, 0));
        // Three separate views must agree that the focus stayed: the server's input focus, the
        // active window and Qt's own focus window.
        QCOMPARE(inputFocus(), quint64(ordinary.winId()));
        QCOMPARE(X11Desktop::activeWindow(), quint64(ordinary.winId()));
        QCOMPARE(QGuiApplication::focusWindow(), ordinary.windowHandle());

        // Zones take the keyboard on any click.
        const auto zone = widgetOfKind(WidgetKind::zone);
        click(qtCentre(zone->frame()));
        QTRY_COMPARE(X11Desktop::activeWindow(), quint64(panel(zone)->winId()));
        qApp->removeEventFilter(&presses);
    }

    void dragInEditModeSnapsAndSavesOnce()
    {
        m_store->edit().setEditing(true);
        const auto model = widgetOfKind(WidgetKind::calendar);
        QCOMPARE(model->frame(), (CodableRect{1630, 670, 260, 230}));
        QSignalSpy frames(model.get(), &WidgetModel::frameChanged);
        const QPoint from = qtCentre(model->frame());
        // 503 left and 150 down: (1127, 520) snaps to the grid at (1130, 520); no magnet is
        // within reach.
        pointerDrag(from, {from + QPoint(-200, 60), from + QPoint(-503, 150)});
        // The drag passes through two points, yet the frame changes once: the model takes the
        // final position, not the ones on the way.
        QTRY_COMPARE(frames.size(), 1);
        QCOMPARE(model->frame(), (CodableRect{1130, 520, 260, 230}));
        QTRY_COMPARE(client(panel(model)->winId())->bounds, qtRect(model->frame()));

        // Magnetic edge: the left edge comes within 8 points of the zones' right edge plus
        // the gap (370 + 10).
        const QPoint at = qtCentre(model->frame());
        // The left edge would come to 1130 - 746 = 384, which is 4 from 380 and so within the 8
        // points.
        pointerDrag(at, {at + QPoint(-300, 0), at + QPoint(-746, 0)});
        QTRY_COMPARE(frames.size(), 2);
        QCOMPARE(model->frame().x, 380.0);

        // The document on disk follows 0.6 s later.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Read and parsed afresh on each poll. A file that is missing or not yet valid
                // JSON yields no profiles, so the answer is false and the poll goes on. The
                // earlier position, 1130, does not satisfy it either.
                QFile file(m_store->layoutPath());
                if (!file.open(QIODevice::ReadOnly))
                    return false;
                const auto root = QJsonDocument::fromJson(file.readAll()).object();
                for (const auto& p : root.value(QStringLiteral("profiles")).toArray()) {
                    for (const auto& w : p.toObject().value(QStringLiteral("widgets")).toArray()) {
                        const auto o = w.toObject();
                        // Compared as QUuid values, so the way the file writes the id, with or
                        // without braces, makes no difference.
                        if (QUuid(o.value(QStringLiteral("id")).toString()) == model->id()) {
                            const auto f = o.value(QStringLiteral("frame")).toObject();
                            return f.value(QStringLiteral("x")).toDouble() == 380;
                        }
                    }
                }
                return false;
            }(),
            5000);
    }

    void resizeStopsAtTheMinimumAndTheEdge()
    {
        m_store->edit().setEditing(true);
        const auto clock = widgetOfKind(WidgetKind::clock);
        QCOMPARE(clock->frame(), (CodableRect{1630, 920, 260, 130}));
        const QPoint grip = gripOf(clock);
        QVERIFY(!grip.isNull());
        // Shrinking 260x130 by 300 and 200 would give negative sizes, so the result stops at
        // 120x90. The top edge stays at 920 + 130 = 1050, which puts the new y at 1050 - 90 = 960.
        pointerDrag(grip, {grip + QPoint(-150, -60), grip + QPoint(-300, -200)});
        QTRY_COMPARE(clock->frame(), (CodableRect{1630, 960, 120, 90}));

        m_store->setSnapToGrid(false);
        const auto zone = widgetOfKind(WidgetKind::zone, 2);
        QCOMPARE(zone->frame(), (CodableRect{30, 380, 340, 200}));
        const QPoint zoneGrip = gripOf(zone);
        QVERIFY(!zoneGrip.isNull());
        // Only 380 points lie beneath the zone, less than the 600 asked for. Its top stays at 380
        // + 200 = 580, so with y stopped at 0 the height becomes 580, which is also stored as
        // expandedH.
        pointerDrag(zoneGrip, {zoneGrip + QPoint(0, 200), zoneGrip + QPoint(0, 600)});
        QTRY_COMPARE(zone->frame(), (CodableRect{30, 0, 340, 580}));
        QCOMPARE(zone->number(QStringLiteral("expandedH"), 0), 580.0);
    }

    void restackFollowsLayers()
    {
        const auto clock = widgetOfKind(WidgetKind::clock);
        const auto calendar = widgetOfKind(WidgetKind::calendar);
        clock->setNumber(QStringLiteral("layer"), 5);
        calendar->setNumber(QStringLiteral("layer"), -2);
        const auto order = [&] {
            QList<quint64> ids;
            for (const auto& w : X11Desktop::clientWindows())
                ids.append(w.id);
            return ids;
        };
        const quint64 clockId = panel(clock)->winId();
        const quint64 calendarId = panel(calendar)->winId();
        // The highest layer is last in the bottom-to-top list and the lowest is first. Moving the
        // clock from 5 to -9 later takes it beneath the calendar at -2.
        QTRY_VERIFY(order().indexOf(clockId) == order().size() - 1);
        QCOMPARE(order().indexOf(calendarId), 0);
        clock->setNumber(QStringLiteral("layer"), -9);
        QTRY_VERIFY(order().indexOf(clockId) == 0);
    }

    void doubleClickOnTheBareDesktopTogglesHideAll()
    {
        auto monitorOwned = std::make_unique<XInputClickMonitor>();
        // Taken before ownership moves into the watcher. The reference stays good because the
        // watcher is destroyed at the end of this test, after the spies declared below it.
        XInputClickMonitor& monitor = *monitorOwned;
        DesktopClickWatcher watcher(m_store->edit(), std::move(monitorOwned),
                                    std::make_unique<X11DesktopWindowList>());
        QSignalSpy reported(&monitor, &GlobalClickMonitor::leftMouseDown);
        QSignalSpy toggled(&m_store->edit(), &EditState::allHiddenChanged);
        const QSet<int> before = openDescriptors();
        QVERIFY(monitor.start());
        QCOMPARE(openDescriptors() - before, QSet<int>()); // Qt's own connection, no other

        // The screen's centre must be free of panels: this test uses it as bare wallpaper. Two
        // presses are reported, with click counts 1 and 2, and together they toggle once.
        click({960, 540}, 2);
        QTRY_COMPARE(toggled.size(), 1);
        QVERIFY(m_store->edit().allHidden());
        QTRY_COMPARE(mappedPanels(), 0);
        QCOMPARE(reported.size(), 2);
        QCOMPARE(reported.at(0).at(0).toInt(), 1);
        QCOMPARE(reported.at(1).at(0).toInt(), 2);
        QCOMPARE(reported.at(1).at(1).toPointF(), QPointF(960, 1080 - 540));

        // Another program's window: no toggle.
        QProcess other;
        other.setStandardOutputFile(QProcess::nullDevice());
        other.start(QStringLiteral("xev"), {"-geometry", "400x300+760+390"});
        // "Hide all" is on, so none of our panels is mapped and xev is the one client. At 760,390
        // with size 400x300 its centre is 960,540, exactly where the click goes.
        QTRY_VERIFY(X11Desktop::clientWindows().size() == 1 && X11Desktop::clientWindows()[0].viewable);
        click({960, 540}, 2);
        // The monitor does report presses on another program's window; leaving "hide all" alone is
        // the watcher's decision from the window list. A wrong toggle here would show in the count
        // and state checked after the next double-click.
        QTRY_COMPARE(reported.size(), 4);
        other.kill();
        other.waitForFinished();
        QTRY_VERIFY(X11Desktop::clientWindows().isEmpty());
        QTest::qWait(500); // a new double-click, not the third and fourth clicks of the last
        click({960, 540}, 2);
        QTRY_COMPARE(toggled.size(), 2);
        QVERIFY(!m_store->edit().allHidden());
        QTRY_COMPARE(mappedPanels(), 6);

        // Presses on our own panels are not reported.
        PressRecorder presses;
        qApp->installEventFilter(&presses);
        QTest::qWait(500); // a new click, not the third of the last double-click
        click(qtCentre(widgetOfKind(WidgetKind::clock)->frame()), 2);
        // The raw presses come on the same connection ahead of the window's own press, so
        // the monitor has taken them by the time the panel has its press.
        QTRY_COMPARE(presses.pressed.size(), 2);
        qApp->removeEventFilter(&presses);
        click({960, 540});
        // Seven is three double-clicks outside our panels, six presses, plus this single one. Had
        // the two presses on the clock been reported, there would be nine. The single click also
        // serves as a marker that anything earlier has arrived, and it does not toggle.
        QTRY_COMPARE(reported.size(), 7);
        QCOMPARE(reported.last().at(1).toPointF(), QPointF(960, 1080 - 540));
        QCOMPARE(toggled.size(), 2);
        monitor.stop();
    }
};

QTEST_MAIN(TestX11Desktop)
#include "x11_desktop.moc"
