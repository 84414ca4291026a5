// Listing a folder of 10,000 files (with each file's attributes) compared with `ls -f` on the
// same folder, in the same run.
#include "DirectoryListing.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <dirent.h>
#include <memory>

namespace {
QTemporaryDir& folder()
{
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto d = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < 10000; ++i) {
            QFile f(d->filePath(u"file %1.txt"_qs.arg(i)));
            if (f.open(QIODevice::WriteOnly))
                f.write("some content");
        }
        return d;
    }();
    return *dir;
}

void directoryListing10k(benchmark::State& state)
{
    const QString path = folder().path();
    for (auto _ : state) {
        const QList<FileEntry> entries = DirectoryListing::list(path);
        if (entries.size() != 10000)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(entries.size());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(directoryListing10k)->Unit(benchmark::kMillisecond);

// The bare directory read, for scale: what `ls -f` does without starting a process.
void readdirOnly10k(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(folder().path());
    for (auto _ : state) {
        int n = 0;
        DIR* dir = ::opendir(path.constData());
        while (dirent* d = ::readdir(dir))
            n += d->d_name[0] != '.';
        ::closedir(dir);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(readdirOnly10k)->Unit(benchmark::kMillisecond);

void lsF10k(benchmark::State& state)
{
    const QByteArray command = "ls -f '" + QFile::encodeName(folder().path()) + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("ls failed");
    }
}
BENCHMARK(lsF10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// `ls -f -l` also reads each file's attributes, as the listing does.
void lsFl10k(benchmark::State& state)
{
    const QByteArray command = "ls -f -l '" + QFile::encodeName(folder().path()) + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("ls failed");
    }
}
BENCHMARK(lsFl10k)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
