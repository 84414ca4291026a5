// Refresh of a zone over a Desktop of 10,000 files: the claim among the first-run layout's three
// zones, type tabs and the sort, as a controller computes it on its worker; and the part of a
// controller's refresh that stays on the main thread (gathering the inputs, handing them over).
#include "DirectoryModel.h"
#include "WidgetModel.h"
#include "ZoneController.h"
#include "ZoneRefresh.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

namespace {

double threadCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

const char* const extensions[] = {"txt", "pdf", "png", "zip", "mp3", "docx", "jpg", ""};

QList<FileEntry> listing10k()
{
    QList<FileEntry> out;
    for (int i = 0; i < 10000; ++i) {
        FileEntry e;
        const char* ext = extensions[i % 8];
        e.name = *ext ? QStringLiteral("File %1 of the desk.%2").arg(i).arg(QLatin1String(ext))
                      : QStringLiteral("Folder %1").arg(i);
        e.url = QUrl::fromLocalFile(u"/home/u/Desktop/"_qs + e.name);
        e.isDirectory = !*ext;
        e.size = (i * 7919) % 100000;
        e.modified = QDateTime::fromSecsSinceEpoch(1700000000 + (i * 104729) % 10000000, Qt::UTC);
        out << e;
    }
    return out;
}

QList<ZoneSettings> firstRunZones()
{
    auto zone = [](int n, const char* mode, QList<FileKind> kinds) {
        ZoneSettings z;
        z.id = QUuid::createUuidV5(QUuid(), QString::number(n));
        z.mode = QString::fromLatin1(mode);
        z.sourcePath = u"/home/u/Desktop"_qs;
        z.match.kinds = kinds;
        return z;
    };
    using K = FileKind;
    return {zone(1, "rules", {K::documents, K::pdfs, K::spreadsheets, K::presentations}),
            zone(2, "rules", {K::images, K::screenshots}), zone(3, "unsorted", {})};
}

void zoneRefresh10k(benchmark::State& state)
{
    ZoneRefreshInput input;
    input.zones = firstRunZones();
    input.zone = input.zones[state.range(0)];
    input.listing = listing10k();
    input.typeTabs = true;
    const char* sorts[] = {"name", "date", "kind"};
    input.sort.sort = QString::fromLatin1(sorts[state.range(1)]);
    qsizetype shown = 0;
    for (auto _ : state) {
        const ZoneRefreshResult result = ZoneRefresh::compute(input);
        shown = result.files.size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["files shown"] = double(shown);
}
// Zone 0: Documents (claims 3,750); 2: Other Files (3,750, folders among them). Sort: name,
// date, kind.
BENCHMARK(zoneRefresh10k)
    ->ArgsProduct({{0, 2}, {0, 1, 2}})
    ->ArgNames({"zone", "sort"})
    ->Unit(benchmark::kMillisecond);

// A real controller over a real folder of 10,000 files: how long until a refresh is published
// (wall), and the main thread's own CPU time for it: gathering the inputs, handing them to the
// pool, and taking in the result. Waiting for the worker costs the main thread nothing.
void controllerRefresh10k(benchmark::State& state)
{
    QTemporaryDir dir;
    for (int i = 0; i < 10000; ++i) {
        QFile f(dir.filePath(QStringLiteral("File %1.%2").arg(i).arg(QLatin1String(extensions[i % 7]))));
        if (!f.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the folder");
    }
    WidgetItem item;
    item.kind = WidgetKind::zone;
    item.config = {{"mode", "unsorted"}, {"source", dir.path()}};
    auto model = std::make_shared<WidgetModel>(item);
    ZoneController zone(model);
    while (!zone.loaded() || zone.isRefreshing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (zone.files().size() != 10000)
        state.SkipWithError("not all files shown");
    double mainCpuMs = 0;
    double callMs = 0;
    bool flip = false;
    for (auto _ : state) {
        // Every other refresh shows half the files, so each one publishes a new list.
        flip = !flip;
        zone.setSearch(flip ? u".t"_qs : QString());
        const double cpuBefore = threadCpuMs();
        QElapsedTimer call;
        call.start();
        zone.refresh();
        callMs += call.nsecsElapsed() / 1e6;
        while (zone.isRefreshing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        mainCpuMs += threadCpuMs() - cpuBefore;
    }
    state.counters["main CPU ms"] = mainCpuMs / double(state.iterations());
    state.counters["call ms"] = callMs / double(state.iterations());
}
BENCHMARK(controllerRefresh10k)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
