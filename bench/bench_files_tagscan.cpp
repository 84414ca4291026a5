// The tag scan of a generated home of 200,000 files (2,000 folders of 100 files, 1 in 100
// tagged), unpaced and at the pace the program uses. Reports processor and wall seconds per
// scan and the share of one core the scan used.
#include "TagScanner.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <memory>
#include <sys/xattr.h>
#include <unistd.h>

namespace {
QTemporaryDir& home()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        // /var/tmp first: large and, unlike some /tmp mounts, keeps user attributes.
        auto d = std::make_unique<QTemporaryDir>(u"/var/tmp/tessaly-tagscan-XXXXXX"_qs);
        if (!d->isValid())
            d = std::make_unique<QTemporaryDir>();
        int made = 0;
        for (int folder = 0; folder < 2000; ++folder) {
            const QString sub = d->filePath(u"f%1/g%2"_qs.arg(folder / 100).arg(folder));
            QDir().mkpath(sub);
            for (int i = 0; i < 100; ++i, ++made) {
                const QByteArray path = QFile::encodeName(sub + u"/file%1.txt"_qs.arg(i));
                const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd >= 0)
                    ::close(fd);
                if (made % 100 == 0)
                    ::setxattr(path.constData(), "user.xdg.tags", "Work,Blue", 9, 0);
            }
        }
        return d;
    }();
    return *dir;
}

void tagScan200k(benchmark::State& state)
{
    const QString root = home().path();
    TagScanner::Options options;
    options.tags = {u"Work"_qs};
    options.cap = 500;
    options.dutyCycle = double(state.range(0)) / 100.0;
    double cpu = 0;
    double wall = 0;
    qint64 items = 0;
    int found = 0;
    for (auto _ : state) {
        const TagScanner::Result r = TagScanner::scan(root, options);
        cpu += r.cpuSeconds;
        wall += r.wallSeconds;
        items = r.items;
        found = int(r.pathsByTag.value(u"Work"_qs).size());
    }
    const double n = double(state.iterations());
    state.counters["items"] = double(items);
    state.counters["found"] = found;
    state.counters["cpu_s"] = cpu / n;
    state.counters["wall_s"] = wall / n;
    state.counters["core_share"] = wall > 0 ? cpu / wall : 0;
}
// The cap ends a scan early once 500 are found; a tag on fewer files (the usual case) makes
// the scan walk everything, which is what is measured with the tag "Rare" below.
BENCHMARK(tagScan200k)
    ->Arg(100)
    ->Arg(25)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void tagScan200kFullWalk(benchmark::State& state)
{
    const QString root = home().path();
    TagScanner::Options options;
    options.tags = {u"Rare"_qs};
    options.dutyCycle = double(state.range(0)) / 100.0;
    double cpu = 0;
    double wall = 0;
    qint64 items = 0;
    for (auto _ : state) {
        const TagScanner::Result r = TagScanner::scan(root, options);
        cpu += r.cpuSeconds;
        wall += r.wallSeconds;
        items = r.items;
    }
    const double n = double(state.iterations());
    state.counters["items"] = double(items);
    state.counters["cpu_s"] = cpu / n;
    state.counters["wall_s"] = wall / n;
    state.counters["core_share"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(tagScan200kFullWalk)
    ->Arg(100)
    ->Arg(25)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace

BENCHMARK_MAIN();
