// The organizer's run-now over a Downloads folder of 50,000 files of which 100 match a rule:
// the whole run (listing on the worker, matching and moves on the main thread), the time to
// the first move, and the main thread's share (matching a ready listing).
#include "DirectoryListing.h"
#include "Organizer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {
constexpr int fileCount = 50000;
constexpr int matchingCount = 100;

struct Fixture {
    QTemporaryDir dir;
    QString source;
    QString destination;
    QList<OrganizerRule> rules;

    Fixture()
    {
        source = dir.filePath(QStringLiteral("Downloads"));
        destination = dir.filePath(QStringLiteral("Documents"));
        QDir().mkpath(source);
        for (int i = 0; i < fileCount; ++i) {
            const bool matching = i % (fileCount / matchingCount) == 0;
            QFile f(source + QStringLiteral("/file %1.%2").arg(i).arg(matching ? "pdf" : "txt"));
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
        }
        OrganizerRule rule;
        rule.name = QStringLiteral("PDFs");
        rule.enabled = true;
        rule.sourcePath = source;
        rule.destinationPath = destination;
        rule.match.extensions = QStringLiteral("pdf");
        rules = {rule};
    }

    /// The moved files back where they were, outside the timing.
    void putBack() const
    {
        const QDir moved(destination);
        for (const QString& name : moved.entryList(QDir::Files))
            QFile::rename(moved.filePath(name), source + u'/' + name);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void runAllNow50k(benchmark::State& state)
{
    Fixture& f = fixture();
    Organizer organizer([&f] { return f.rules; });
    double firstMoveMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        std::optional<qint64> firstMove;
        const auto connection = QObject::connect(&organizer, &Organizer::logChanged, [&] {
            if (!firstMove)
                firstMove = clock.elapsed();
        });
        std::optional<int> moved;
        clock.start();
        organizer.runAllNow([&moved](int n) { moved = n; });
        while (!moved)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(connection);
        if (*moved != matchingCount)
            state.SkipWithError("wrong number moved");
        firstMoveMs += firstMove.value_or(0);
        state.PauseTiming();
        f.putBack();
        state.ResumeTiming();
    }
    state.counters["first_move_ms"] = benchmark::Counter(firstMoveMs / state.iterations());
}
BENCHMARK(runAllNow50k)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the main thread does with a listing the worker delivered: match 50,000 entries and
// move the 100 that match.
void organizeListing50k(benchmark::State& state)
{
    Fixture& f = fixture();
    Organizer organizer([&f] { return f.rules; });
    const QString path = Organizer::resolve(f.source);
    for (auto _ : state) {
        state.PauseTiming();
        const QList<FileEntry> listing = DirectoryListing::list(f.source);
        state.ResumeTiming();
        if (organizer.organize(path, listing, true) != matchingCount)
            state.SkipWithError("wrong number moved");
        state.PauseTiming();
        f.putBack();
        state.ResumeTiming();
    }
}
BENCHMARK(organizeListing50k)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
