// A restack of 100 panels: the order by "layer" alone, and the whole pass bringing every
// panel to front. Run it on a real X server (scripts/with-desktop with QT_QPA_PLATFORM=xcb)
// for the cost of the window system requests; elsewhere it measures Qt's side only.
#include "AppStore.h"
#include "DesktopWindowManager.h"
#include "FakeDisplayArrangement.h"
#include "SessionSignals.h"
#include "Ticker.h"
#include "X11Desktop.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
QList<WidgetModelPtr> hundredWidgets()
{
    QList<WidgetModelPtr> widgets;
    for (int i = 0; i < 100; ++i) {
        WidgetItem item;
        item.id = QUuid::createUuid();
        item.kind = WidgetKind::label;
        item.frame = {double(20 + (i % 10) * 180), double(40 + (i / 10) * 100), 160, 80};
        item.config.insert(QStringLiteral("layer"), double((i * 37) % 11 - 5));
        widgets.append(std::make_shared<WidgetModel>(item));
    }
    return widgets;
}

void restackOrder100(benchmark::State& state)
{
    const QList<WidgetModelPtr> widgets = hundredWidgets();
    for (auto _ : state)
        benchmark::DoNotOptimize(DesktopWindowManager::restackOrder(widgets, false));
}
BENCHMARK(restackOrder100);

void restack100Panels(benchmark::State& state)
{
    QTemporaryDir dir;
    AppStore store(dir.path());
    FakeDisplayArrangement displays;
    displays.setArrangement({{{QStringLiteral("A"), {0, 0, 1920, 1080}, {0, 0, 1920, 1080}}}, 0});
    SessionSignals session;
    Ticker ticker;
    DesktopWindowManager manager(store, displays, session, ticker);
    store.setWidgets(hundredWidgets());
    manager.start();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        manager.restack();
        X11Desktop::flush(); // the requests leave, as they do before the event loop sleeps
    }
    state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(restack100Panels)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
