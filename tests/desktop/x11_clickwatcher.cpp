// Runs under scripts/with-desktop, with openbox or xfwm4 (TESSALY_WM) and at any Qt scale
// (QT_SCALE_FACTOR): real frames drawn by the window manager, real pointer events from xdotool.
#include "AppStore.h"
#include "DesktopClickWatcher.h"
#include "DesktopWindowManager.h"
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
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {
bool xdotool(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

/// A double-click at `at`, in the X server's device pixels as xdotool takes them.
void doubleClick(QPoint at)
{
    X11Desktop::flush();
    // xdotool's --sync waits for a change, so the pointer first leaves the spot.
    QVERIFY(xdotool({"mousemove", QString::number(at.x() + 1), QString::number(at.y() + 1)}));
    QVERIFY(xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}));
    QVERIFY(xdotool({"click", "--repeat", "2", "--delay", "60", "1"}));
}

std::optional<X11Desktop::ClientWindow> client(quint64 id)
{
    for (const auto& w : X11Desktop::clientWindows()) {
        if (w.id == id)
            return w;
    }
    return std::nullopt;
}

/// The first shown client window that is not one of ours and has all of `types` (any type
/// when empty).
std::optional<X11Desktop::ClientWindow> foreignWindow(const QByteArray& type = {})
{
    QSet<quint64> own;
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->handle())
            own.insert(w->winId());
    }
    for (const auto& w : X11Desktop::clientWindows()) {
        if (w.viewable && !own.contains(w.id) && (type.isEmpty() || w.types.contains(type)))
            return w;
    }
    return std::nullopt;
}

/// Counts the mouse presses this program's windows get.
class PressCounter final : public QObject {
public:
    PressCounter() { qApp->installEventFilter(this); }
    ~PressCounter() override { qApp->removeEventFilter(this); }
    int presses = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window gets each press once, before any widget in it.
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType())
            ++presses;
        return false;
    }
};

/// The desktop window of "another program": a screen-sized window of the desktop type, as a
/// file manager draws its icons on. Lives until the process is killed.
int runDesktopWindow()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t background = screen->black_pixel;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL, &background);
    const auto intern = [c](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    const xcb_atom_t desktop = intern("_NET_WM_WINDOW_TYPE_DESKTOP");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                        32, 1, &desktop);
    xcb_map_window(c, w);
    xcb_flush(c);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c))
        std::free(e);
    return 0;
}
} // namespace

class TestX11ClickWatcher final : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QtDisplayArrangement> m_displays;
    std::unique_ptr<SessionSignals> m_session;
    std::unique_ptr<Ticker> m_ticker;
    std::unique_ptr<DesktopWindowManager> m_manager;
    std::unique_ptr<DesktopClickWatcher> m_watcher;
    XInputClickMonitor* m_monitor = nullptr; // owned by the watcher
    std::unique_ptr<QSignalSpy> m_reported;
    std::unique_ptr<QSignalSpy> m_toggled;
    int m_spot = 0;

    QList<QRect> ownPanels() const
    {
        QList<QRect> out;
        for (const auto& m : m_store->widgets()) {
            if (const auto c = client(m_manager->panel(m->id())->winId()))
                out.append(c->frame);
        }
        return out;
    }
    /// What is not yet in place: every panel shown where Qt has put it, and framed.
    QString panelsOutOfPlace() const
    {
        QString out;
        for (const auto& m : m_store->widgets()) {
            const WidgetPanel* panel = m_manager->panel(m->id());
            const auto c = client(panel->winId());
            const double ratio = panel->devicePixelRatio();
            const QRect native(panel->geometry().topLeft() * ratio,
                               panel->geometry().size() * ratio);
            if (!c || !c->viewable || c->bounds != native || !c->frame.contains(c->bounds))
                QDebug(&out) << "panel" << native << "shown" << (c && c->viewable) << "at"
                             << (c ? c->bounds : QRect()) << "framed" << (c ? c->frame : QRect())
                             << ";";
        }
        return out;
    }
    /// A spot of bare wallpaper, in device pixels, a different one at each call so that two
    /// double-clicks in a row never count as one quadruple click.
    QPoint bareSpot()
    {
        const QList<QRect> panels = ownPanels();
        const QRect screen(QPoint(0, 0), QSize(1920, 1080));
        for (int tries = 0; tries < 720; ++tries) {
            const int i = m_spot++ % 720;
            const QPoint p(60 + (i % 36) * 50, 60 + (i / 36) * 48);
            const bool free = std::none_of(panels.begin(), panels.end(), [p](const QRect& r) {
                return r.adjusted(-10, -10, 10, 10).contains(p);
            });
            if (free && screen.contains(p))
                return p;
        }
        return {};
    }
    /// A double-click on bare wallpaper that toggles "hide all" once more: everything reported
    /// before it has been dealt with by then.
    void markerToggles(int expectedToggles)
    {
        const int reportedBefore = m_reported->size();
        doubleClick(bareSpot());
        QTRY_COMPARE(m_reported->size(), reportedBefore + 2);
        QTRY_COMPARE(m_toggled->size(), expectedToggles);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_dir->path());
        m_store->setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
        m_store->load();
        m_displays = std::make_unique<QtDisplayArrangement>();
        m_session = std::make_unique<SessionSignals>();
        m_ticker = std::make_unique<Ticker>();
        m_manager = std::make_unique<DesktopWindowManager>(*m_store, *m_displays, *m_session,
                                                           *m_ticker);
        m_manager->start();
        // Every panel shown where Qt has put it (frames follow once the display is arranged).
        QTRY_VERIFY2_WITH_TIMEOUT(panelsOutOfPlace().isEmpty(), qPrintable(panelsOutOfPlace()),
                                  10000);
        auto monitor = std::make_unique<XInputClickMonitor>();
        m_monitor = monitor.get();
        m_watcher = std::make_unique<DesktopClickWatcher>(
            m_store->edit(), std::move(monitor), std::make_unique<X11DesktopWindowList>());
        m_watcher->setIconsShownProvider(
            [] { return X11DesktopWindowList::desktopIconsShown(); });
        m_reported = std::make_unique<QSignalSpy>(m_monitor, &GlobalClickMonitor::leftMouseDown);
        m_toggled = std::make_unique<QSignalSpy>(&m_store->edit(), &EditState::allHiddenChanged);
        // Started by hand: the watcher's own switch looks at the session (see below).
        QVERIFY(m_monitor->start());
    }
    void cleanup()
    {
        m_reported.reset();
        m_toggled.reset();
        m_watcher.reset();
        m_manager.reset();
        m_store.reset();
        LastScreenSignature::setProvider({});
        QTRY_VERIFY(X11Desktop::clientWindows().isEmpty());
    }

    void bareWallpaperTogglesHideAll()
    {
        const QPoint at = bareSpot();
        doubleClick(at);
        QTRY_COMPARE(m_toggled->size(), 1);
        QVERIFY(m_store->edit().allHidden());
        QCOMPARE(m_reported->size(), 2);
        // Reported where it happened, in the program's coordinates (logical, y up).
        const auto screens = ScreenCoordinates::screenScales();
        const QPointF logical = ScreenCoordinates::fromNative(QPointF(at), screens);
        const double height = ScreenCoordinates::firstScreenHeight().value();
        QCOMPARE(m_reported->at(1).at(0).toInt(), 2);
        QCOMPARE(m_reported->at(1).at(1).toPointF(), QPointF(logical.x(), height - logical.y()));
        markerToggles(2);
        QVERIFY(!m_store->edit().allHidden());
    }

    void aTitleBarIsNotTheDesktop()
    {
        QProcess xterm;
        xterm.start(QStringLiteral("xterm"), {"-geometry", "60x15+620+260", "-T", "other"});
        QTRY_VERIFY_WITH_TIMEOUT(foreignWindow().has_value(), 10000);
        // The window manager has framed it: a title bar above the client area.
        const auto framed = [] {
            const auto w = foreignWindow();
            return w && w->frame.top() < w->bounds.top() && w->frame.contains(w->bounds);
        };
        QTRY_VERIFY(framed());
        const auto term = *foreignWindow();
        const QPoint titleBar(term.bounds.center().x(),
                              (term.frame.top() + term.bounds.top()) / 2);
        doubleClick(titleBar);
        QTRY_COMPARE(m_reported->size(), 2);
        QCOMPARE(m_reported->at(1).at(0).toInt(), 2);
        // The watcher looks at the window list on the next turn of the event loop: let it, while
        // the terminal still stands there, or it would find bare wallpaper where it was.
        QTest::qWait(200);
        // Window managers maximise or shade on a title-bar double-click: let the terminal go
        // before the marker click on the wallpaper.
        xterm.kill();
        xterm.waitForFinished();
        QTRY_VERIFY(!foreignWindow().has_value());
        markerToggles(1);
    }

    void aPanelOfOursIsNotTheDesktop()
    {
        const auto zoneModel = [this] {
            for (const auto& m : m_store->widgets()) {
                if (m->kind() == WidgetKind::zone)
                    return m;
            }
            return WidgetModelPtr();
        }();
        QVERIFY(zoneModel);
        const auto zone = client(m_manager->panel(zoneModel->id())->winId());
        QVERIFY(zone);
        // The presses go to the program's own windows, not to the desktop...
        PressCounter counter;
        // ...at the zone's centre in device pixels whatever Qt's scale, as the server has it.
        doubleClick(zone->frame.center());
        QTRY_VERIFY(counter.presses >= 2);
        markerToggles(1);
        QCOMPARE(m_reported->size(), 2); // the marker's presses, and none on the zone
    }

    void theWatchStaysOffInAWaylandSession()
    {
        m_monitor->stop();
        SessionKind wayland;
        wayland.wayland = true;
        m_watcher->setSession(wayland);
        m_watcher->setEnabled(true);
        QVERIFY(!m_watcher->isEnabled());
        doubleClick(bareSpot());
        QTest::qWait(300);
        QCOMPARE(m_reported->size(), 0);
        SessionKind x11;
        m_watcher->setSession(x11);
        m_watcher->setEnabled(true);
        QVERIFY(m_watcher->isEnabled());
        markerToggles(1);
    }

    void nothingWhileTheDesktopShowsIcons()
    {
        QProcess desktop;
        desktop.start(QCoreApplication::applicationFilePath(), {"--desktop-window"});
        QTRY_VERIFY_WITH_TIMEOUT(foreignWindow("_NET_WM_WINDOW_TYPE_DESKTOP").has_value(), 10000);
        QVERIFY(X11DesktopWindowList::desktopIconsShown());
        doubleClick(bareSpot());
        QTRY_COMPARE(m_reported->size(), 2);
        desktop.kill();
        desktop.waitForFinished();
        QTRY_VERIFY(!foreignWindow().has_value());
        QVERIFY(!X11DesktopWindowList::desktopIconsShown());
        markerToggles(1);
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--desktop-window") == 0)
        return runDesktopWindow();
    QApplication app(argc, argv);
    TestX11ClickWatcher test;
    return QTest::qExec(&test, argc, argv);
}

#include "x11_clickwatcher.moc"
