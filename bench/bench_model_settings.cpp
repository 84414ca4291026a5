// Decode + repair + encode of a large settings document: 50 profiles of 40 widgets each.
#include "SettingsCodec.h"

#include <benchmark/benchmark.h>

namespace {
// Builds one settings document in memory, encodes it once to bytes, then times turning those bytes
// back into settings and into bytes again. Building the document and the first encode happen
// before the loop, so they are not in the result.
AppSettings largeDocument()
{
    AppSettings s;
    for (int p = 0; p < 50; ++p) {
        Profile profile;
        profile.name = QStringLiteral("Profile %1").arg(p);
        for (int w = 0; w < 40; ++w) {
            WidgetItem item;
            // The modulo keeps the cast within the range 0 to widgetKindCount - 1, however many
            // widgets a profile gets.
            item.kind = static_cast<WidgetKind>(w % widgetKindCount);
            item.frame = {double(w * 13 % 1800), double(w * 7 % 1000), 300, 200};
            item.config = {{"title", QStringLiteral("Widget %1").arg(w)},
                           {"layer", w % 3},
                           {"kinds", QStringList{"documents", "pdfs", "images"}},
                           {"floating", w % 2 == 0}};
            item.displayFrames = {{QStringLiteral("display-%1").arg(w % 4), item.frame}};
            profile.widgets.append(item);
        }
        s.profiles.append(profile);
    }
    return s;
}

void decodeRepairEncode(benchmark::State& state)
{
    const QByteArray bytes = SettingsCodec::encode(largeDocument());
    for (auto _ : state) {
        auto decoded = SettingsCodec::decode(bytes);
        QByteArray again = SettingsCodec::encode(decoded.value());
        benchmark::DoNotOptimize(again);
    }
    state.counters["bytes"] = double(bytes.size());
    // 50 profiles times 40 widgets, written as a constant: change it together with the loop bounds
    // in largeDocument().
    state.counters["widgets"] = 2000;
}
BENCHMARK(decodeRepairEncode)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
