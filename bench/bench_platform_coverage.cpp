// What knowing which panels are covered costs while another program's window is dragged over
// them: 20 panels, and a helper process moving a managed window across them 60 times a second.
// Prints this process's CPU time per second of dragging and how often coverage changed; run it
// through bench/coverage_drag.sh, which also counts the X requests it sends (with xtrace).
//   bench_platform_coverage [SECONDS]          (the measuring process)
//   bench_platform_coverage --mover SECONDS    (the helper, started by the former)
#include "PanelWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <xcb/xcb.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// A request the xtrace log shows by name, so the drag can be cut out of it.
void mark(const char* name)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* c = x11 ? x11->connection() : nullptr) {
        std::free(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    }
}

/// Another program: a 600x450 window that the window manager frames, dragged in a zig-zag over
/// the whole screen at 60 steps a second.
int runMover(double seconds)
{
    const QByteArray display = qgetenv("TESSALY_BENCH_MOVER_DISPLAY");
    xcb_connection_t* c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 600, 450, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, w);
    xcb_flush(c);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(e);
        if (mapped)
            break;
    }
    std::puts("moving");
    std::fflush(stdout);
    const int steps = int(seconds * 60);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        const double t = double(i) / 60.0;
        // Sweeps left and right once a second while drifting down and up every 4 seconds.
        const int x = int(660 + 660 * std::sin(t * 2 * M_PI));
        const int y = int(315 + 315 * std::sin(t * 2 * M_PI / 4));
        const uint32_t position[] = {uint32_t(x), uint32_t(y)};
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
        xcb_flush(c);
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667 * (i + 1)));
    }
    xcb_disconnect(c);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--mover") == 0)
        return runMover(std::atof(argv[2]));
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    QApplication app(argc, argv);

    std::vector<std::unique_ptr<PanelWindow>> panels;
    int changes = 0;
    for (int i = 0; i < 20; ++i) {
        auto panel = std::make_unique<PanelWindow>(false);
        panel->setGeometry(60 + (i % 5) * 370, 60 + (i / 5) * 250, 300, 200);
        QObject::connect(panel.get(), &PanelWindow::exposedChanged, [&changes] { ++changes; });
        panel->orderFront();
        panels.push_back(std::move(panel));
    }
    // Settle: every panel shown and measured once.
    QEventLoop settle;
    QTimer::singleShot(1500, &settle, &QEventLoop::quit);
    settle.exec();
    changes = 0;

    QProcess mover;
    mover.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mover.start(QCoreApplication::applicationFilePath(), {"--mover", QString::number(seconds)});
    if (!mover.waitForStarted() || !mover.waitForReadyRead(10000))
        return 1;
    mark("TESSALY_BENCH_DRAG_START");
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop drag;
    QObject::connect(&mover, &QProcess::finished, &drag, &QEventLoop::quit);
    drag.exec();
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    mark("TESSALY_BENCH_DRAG_END");
    std::printf("drag %.2f s, CPU %.3f s = %.1f ms per second, coverage changes %d\n", elapsed,
                cpu, 1000 * cpu / elapsed, changes);
    return 0;
}
