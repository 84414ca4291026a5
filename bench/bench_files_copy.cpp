// The longest main-thread stall while a large file is copied from /dev/shm to the home file
// system: a 5 ms timer stands in for the widgets' ticking, and the largest gap between two of
// its ticks is the stall. Compared with the same copy made on the main thread.
// TESSALY_BENCH_COPY_MB sets the size (2048 MB by default).
#include "FileCopier.h"
#include "FileTransfer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int tickMs = 5;

qint64 copyBytes()
{
    const qint64 mb = qEnvironmentVariableIntValue("TESSALY_BENCH_COPY_MB");
    return (mb > 0 ? mb : 2048) << 20;
}

/// A source file of the given size in /dev/shm, removed when destroyed.
struct Source {
    QTemporaryDir dir{QStringLiteral("/dev/shm/tessaly-bench-XXXXXX")};
    QString path;

    explicit Source(qint64 bytes)
    {
        path = dir.filePath(QStringLiteral("big.bin"));
        QFile file(path);
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
            std::abort();
        QByteArray block(8 << 20, 'x');
        for (qint64 i = 0; i < block.size(); i += 4096)
            block[i] = char(i / 4096);
        for (qint64 written = 0; written < bytes; written += block.size())
            file.write(block.constData(), std::min<qint64>(block.size(), bytes - written));
    }
};

/// Measures the longest gap between the ticks of a timer while `run` works (it returns when
/// the copy is done; `finished` is polled by the event loop).
struct StallMeter {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer timer;

    StallMeter()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(tickMs);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
    }
    void start()
    {
        clock.start();
        last = 0;
        longest = 0;
        timer.start();
    }
    double stallMs()
    {
        longest = std::max(longest, clock.nsecsElapsed() - last);
        timer.stop();
        return double(longest) / 1e6 - tickMs;
    }
};

QString homeFolder()
{
    const QString base = QDir::homePath() + QStringLiteral("/.cache");
    QDir().mkpath(base);
    return base;
}

} // namespace

static void BM_CopyOnWorker(benchmark::State& state)
{
    const qint64 bytes = copyBytes();
    Source source(bytes);
    FileCopier copier;
    StallMeter meter;
    double stall = 0;
    double seconds = 0;
    for (auto _ : state) {
        QTemporaryDir dest(homeFolder() + QStringLiteral("/tessaly-bench-XXXXXX"));
        bool done = false;
        QElapsedTimer wall;
        meter.start();
        wall.start();
        copier.copy(source.path, dest.path(), QStringLiteral("big.bin"), nullptr,
                    [&](const Result<QUrl>& r) {
                        if (!r)
                            state.SkipWithError(qPrintable(r.error()));
                        done = true;
                    });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        seconds = double(wall.nsecsElapsed()) / 1e9;
        stall = std::max(stall, meter.stallMs());
    }
    state.counters["MB"] = double(bytes >> 20);
    state.counters["longest_stall_ms"] = stall; // the worst of the iterations
    state.counters["copy_s"] = seconds;
}
BENCHMARK(BM_CopyOnWorker)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same timer with nothing copied: what a loaded machine costs by itself.
static void BM_IdleBaseline(benchmark::State& state)
{
    StallMeter meter;
    double stall = 0;
    for (auto _ : state) {
        meter.start();
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < 2500)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        stall = std::max(stall, meter.stallMs());
    }
    state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_IdleBaseline)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The way copies were made before: on the main thread.
static void BM_CopyOnMainThread(benchmark::State& state)
{
    const qint64 bytes = copyBytes();
    Source source(bytes);
    StallMeter meter;
    double stall = 0;
    for (auto _ : state) {
        QTemporaryDir dest(homeFolder() + QStringLiteral("/tessaly-bench-XXXXXX"));
        meter.start();
        QCoreApplication::processEvents();
        const auto copied =
            FileTransfer::copyToFreeName(source.path, dest.path(), QStringLiteral("big.bin"));
        if (!copied)
            state.SkipWithError(qPrintable(copied.error()));
        QCoreApplication::processEvents();
        stall = meter.stallMs();
    }
    state.counters["MB"] = double(bytes >> 20);
    state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(BM_CopyOnMainThread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
