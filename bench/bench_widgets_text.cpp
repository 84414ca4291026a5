// Hot paths of the text and tool widgets: the ambient sound generator per buffer (it runs for
// every buffer the audio output pulls, so it must stay far below real time), a to-do list of
// 5,000 tasks painted whole, and the label's fitting of a long text to a small widget (done on
// every paint). Run with QT_QPA_PLATFORM=offscreen.
#include "AppStore.h"
#include "Catalogue.h"
#include "TestMode.h"
#include "label/LabelStyle.h"
#include "noise/NoiseGenerator.h"
#include "todo/TodoWidget.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {
// One buffer as the audio output asks for it: 10 ms at 48 kHz.
constexpr long frames = 480;

void noise(benchmark::State& state, NoiseKind kind)
{
    std::vector<float> buffer(frames);
    NoiseFilter filter;
    NoiseRandom random(1);
    for (auto _ : state) {
        fillNoise(buffer.data(), frames, kind, filter, random);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
void BM_NoisePink(benchmark::State& state)
{
    noise(state, NoiseKind::pink);
}
void BM_NoiseBrown(benchmark::State& state)
{
    noise(state, NoiseKind::brown);
}
void BM_NoiseWhite(benchmark::State& state)
{
    noise(state, NoiseKind::white);
}
BENCHMARK(BM_NoisePink);
BENCHMARK(BM_NoiseBrown);
BENCHMARK(BM_NoiseWhite);

void BM_TodoPaint5000(benchmark::State& state)
{
    QTemporaryDir dir;
    AppStore store(dir.path());
    store.setMainVisibleFrame([] { return CodableRect{0, 0, 1600, 1000}; });
    store.load();
    const WidgetModelPtr model = store.addWidget(*Catalogue::preset(QStringLiteral("todo")));
    QStringList items;
    for (int i = 0; i < 5000; ++i)
        items << QStringLiteral("%1|Task number %2 with some words").arg(i % 3 == 0).arg(i);
    model->setList(QStringLiteral("items"), items);
    TodoWidget view(model);
    view.resize(260, 240);
    view.show();
    QPixmap target(view.size());
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_TodoPaint5000)->Unit(benchmark::kMicrosecond);

void BM_TodoReload5000(benchmark::State& state)
{
    QTemporaryDir dir;
    AppStore store(dir.path());
    store.setMainVisibleFrame([] { return CodableRect{0, 0, 1600, 1000}; });
    store.load();
    const WidgetModelPtr model = store.addWidget(*Catalogue::preset(QStringLiteral("todo")));
    QStringList items;
    for (int i = 0; i < 5000; ++i)
        items << QStringLiteral("0|Task %1").arg(i);
    TodoWidget view(model);
    bool flip = false;
    // One toggle as a click makes it: the list rewritten, the model changed, the view re-read.
    for (auto _ : state) {
        items[0] = flip ? QStringLiteral("0|Task 0") : QStringLiteral("1|Task 0");
        flip = !flip;
        model->setList(QStringLiteral("items"), items);
    }
}
BENCHMARK(BM_TodoReload5000)->Unit(benchmark::kMicrosecond);

void BM_LabelFitLong(benchmark::State& state)
{
    QFont font = QApplication::font();
    font.setPixelSize(160);
    const QString text = QStringLiteral("A heading that is much too long for the widget it is in");
    for (auto _ : state)
        benchmark::DoNotOptimize(LabelStyle::fittedPixels(text, font, QSizeF(272, 52), 160));
}
BENCHMARK(BM_LabelFitLong)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestMode::enable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
