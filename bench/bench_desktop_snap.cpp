// What a move drag computes on every pointer event, with 200 other widgets on the desktop:
// the magnet list from the other widgets, grid and magnet snapping, and the clamp.
#include "AppStore.h" // WidgetModel.h needs the complete type
#include "PanelGeometry.h"
#include "WidgetModel.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {
void snapMovingFrame200(benchmark::State& state)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, 3000), y(0, 1000);
    QList<WidgetModelPtr> widgets;
    for (int i = 0; i < 201; ++i) {
        WidgetItem item;
        item.id = QUuid::createUuid();
        item.kind = WidgetKind::notes;
        item.frame = {x(random), y(random), 200, 150};
        item.hidden = i % 20 == 0;
        widgets.append(std::make_shared<WidgetModel>(item));
    }
    const WidgetModelPtr dragged = widgets.first();
    const ScreenArrangement screens{
        {{QStringLiteral("A"), {0, 0, 1920, 1080}, {0, 0, 1920, 1050}},
         {QStringLiteral("B"), {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}}},
        0};
    const PanelGeometry::SnapSettings settings{true, 10, true};
    double dx = 0;
    for (auto _ : state) {
        // The same steps as one pointer event of a move drag.
        QList<CodableRect> others;
        for (const WidgetModelPtr& w : widgets) {
            if (w != dragged && !w->hidden())
                others.append(w->frame());
        }
        dx = dx > 900 ? 0 : dx + 3.7;
        const CodableRect moved{400 + dx, 300 + dx / 2, 200, 150};
        const CodableRect snapped =
            PanelGeometry::snapMovingFrame(moved, settings, others, screens);
        const QPointF origin = PanelGeometry::clampOrigin(
            snapped, PanelGeometry::visibleFrameAt({moved.midX(), moved.midY()}, screens));
        benchmark::DoNotOptimize(origin);
    }
}
BENCHMARK(snapMovingFrame200);
} // namespace

BENCHMARK_MAIN();
