// Classification and matching of 100,000 listed entries.
#include "FileClassification.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QStringList>

namespace {
// The list is built once, on the first call, and every benchmark here shares it by reference, so
// all of them time the same entries. Nothing is created on disk: the entries hold only made-up
// names, URLs and flags.
const QList<FileEntry>& entries()
{
    static const QList<FileEntry> list = [] {
        const QStringList names{u"Screenshot 2024-05-01 at 10.00.00.png"_qs,
                                u"report.pdf"_qs,
                                u"Invoice-May.PDF"_qs,
                                u"notes.txt"_qs,
                                u"budget.xlsx"_qs,
                                u"talk.key"_qs,
                                u"backup.tar.gz"_qs,
                                u"setup.iso"_qs,
                                u"main.cpp"_qs,
                                u"song.flac"_qs,
                                u"clip.mov"_qs,
                                u"Photos.app"_qs,
                                u"Projects"_qs,
                                u"Makefile"_qs,
                                u"logo.sketch"_qs,
                                u"CleanShot 2024.xyz"_qs};
        QList<FileEntry> out;
        out.reserve(100000);
        // The 16 base names repeat in turn, so 100,000 entries give 6,250 of each.
        for (int i = 0; i < 100000; ++i) {
            const QString& base = names[i % names.size()];
            FileEntry e;
            e.name = QString::number(i) + u' ' + base;
            // These two bases keep their prefix at the start, so the number goes last: i = 15
            // gives "CleanShot 2024.xyz15", while i = 1 gives "1 report.pdf".
            if (base.startsWith(u"Screenshot"_qs) || base.startsWith(u"CleanShot"_qs))
                e.name = base + QString::number(i);
            e.url = QUrl::fromLocalFile(u"/home/u/Desktop/"_qs + e.name);
            // The flags compare the base, since e.name already carries the number. A package
            // counts as a directory too.
            e.isDirectory = base == u"Projects"_qs || base == u"Photos.app"_qs;
            e.isPackage = base == u"Photos.app"_qs;
            out << e;
        }
        return out;
    }();
    return list;
}

void primaryKindOf100k(benchmark::State& state)
{
    // Fetched before the timed loop, so that building the list on first use is not measured.
    const auto& list = entries();
    for (auto _ : state) {
        int filed = 0;
        for (const FileEntry& e : list)
            filed += FileClassification::primaryKind(e).has_value();
        // Uses the count, so the compiler cannot drop the loop as dead work.
        benchmark::DoNotOptimize(filed);
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(primaryKindOf100k)->Unit(benchmark::kMillisecond);

void everyKindTestOf100k(benchmark::State& state)
{
    const auto& list = entries();
    for (auto _ : state) {
        int passed = 0;
        for (const FileEntry& e : list) {
            for (FileKind kind : allFileKinds())
                passed += FileClassification::matches(kind, e);
        }
        benchmark::DoNotOptimize(passed);
    }
    // Counts entries, not single tests: the rate covers all kinds tried on one entry.
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(everyKindTestOf100k)->Unit(benchmark::kMillisecond);

// Both match benchmarks below use this one value, which keeps their times comparable.
const FileMatch match{{FileKind::pdfs, FileKind::images}, u" .Sketch , fig"_qs, u"invoice"_qs};

void preparedMatchOf100k(benchmark::State& state)
{
    const auto& list = entries();
    for (auto _ : state) {
        // Built inside the timed loop, so each pass pays for the preparation once per 100,000
        // entries.
        const FileMatcher matcher(match);
        int passed = 0;
        for (const FileEntry& e : list)
            passed += matcher.matches(e);
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(preparedMatchOf100k)->Unit(benchmark::kMillisecond);

void unpreparedMatchOf100k(benchmark::State& state)
{
    const auto& list = entries();
    for (auto _ : state) {
        int passed = 0;
        // Hands over the raw match for each entry, with no matcher kept between calls.
        for (const FileEntry& e : list)
            passed += FileClassification::matches(match, e);
        benchmark::DoNotOptimize(passed);
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}
BENCHMARK(unpreparedMatchOf100k)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
