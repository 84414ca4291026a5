// The processor time of one repaint of a panel: a clock-sized panel whose time label changes,
// shown as a layer surface (drawn into shared-memory buffers) or as an X11 window (Qt's backing
// store through XWayland). Run inside scripts/with-sway, once as it is and once with
// TESSALY_PANELS=x11; each iteration changes the text and lets the event loop run a frame's
// time, so waiting costs nothing and the time is the program's own work for that repaint. The
// compositor's and XWayland's work are not in it.
#include "PanelPresentation.h"
#include "PanelWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// range(0): 1 changes the text each iteration, 0 only lets the frame's time pass (the floor).
void BM_PanelRepaint(benchmark::State& state)
{
    const bool change = state.range(0) != 0;
    PanelWindow panel(false);
    auto* layout = new QVBoxLayout(&panel); // owned by the panel
    auto* time = new QLabel(QStringLiteral("12:00:00"), &panel);
    QFont font = time->font();
    font.setPixelSize(44);
    time->setFont(font);
    time->setAlignment(Qt::AlignCenter);
    time->setStyleSheet(QStringLiteral("background: #f0f0f0; border-radius: 14px;"));
    layout->addWidget(time);
    panel.setGeometry(400, 300, 260, 130);
    panel.orderFront();
    runFor(1000); // mapped and first drawn
    int tick = 0;
    for (auto _ : state) {
        tick += change ? 1 : 0;
        time->setText(QStringLiteral("12:%1:%2")
                          .arg(tick / 60 % 60, 2, 10, QLatin1Char('0'))
                          .arg(tick % 60, 2, 10, QLatin1Char('0')));
        runFor(20);
    }
    state.SetLabel(PanelPresentation::layerSurfacesInUse() ? "layer surface" : "X11 window");
}
BENCHMARK(BM_PanelRepaint)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(250)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
