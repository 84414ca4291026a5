// A picture background of a 6000 by 4000 photograph: the decode at a widget's bucket on the
// worker (time, pixels kept, peak memory of the decode), the full decode it avoids, and how
// long a request holds the main thread.
#include "chrome/PictureCache.h"
#include "WorkerPool.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString photo()
{
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("photo.jpg"));
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient g(0, 0, 6000, 4000);
        g.setColorAt(0, QColor(255, 180, 70));
        g.setColorAt(1, QColor(60, 30, 120));
        painter.fillRect(image.rect(), g);
        for (int i = 0; i < 400; ++i)
            painter.fillRect((i * 977) % 6000, (i * 613) % 4000, 120, 80, QColor::fromHsv(i % 360, 160, 200));
        painter.end();
        image.save(p, "JPEG", 90);
        return p;
    }();
    return path;
}

// Resident set peak in kB since the last reset.
long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}
long currentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void decodeAtBucket(benchmark::State& state)
{
    const QString path = photo();
    const int bucket = int(state.range(0));
    QImage image;
    long peak = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = currentKb();
        image = PictureCache::decode(path, bucket);
        peak = std::max(peak, peakKb() - before);
        benchmark::DoNotOptimize(image);
    }
    state.counters["kept_kB"] = double(image.sizeInBytes()) / 1024;
    state.counters["peak_kB"] = double(peak);
    state.SetLabel(std::to_string(image.width()) + "x" + std::to_string(image.height()));
}
BENCHMARK(decodeAtBucket)->Arg(600)->Arg(1000)->Unit(benchmark::kMillisecond);

void decodeFull(benchmark::State& state)
{
    const QString path = photo();
    QImage image;
    long peak = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = currentKb();
        image = QImageReader(path).read();
        peak = std::max(peak, peakKb() - before);
        benchmark::DoNotOptimize(image);
    }
    state.counters["kept_kB"] = double(image.sizeInBytes()) / 1024;
    state.counters["peak_kB"] = double(peak);
}
BENCHMARK(decodeFull)->Unit(benchmark::kMillisecond);

// The main thread's share of a cache miss: the request returns while the worker decodes.
void requestOnMainThread(benchmark::State& state)
{
    const QString path = photo();
    int bucket = 1500;
    for (auto _ : state) {
        PictureCache::shared().request(path, bucket += 100, &PictureCache::shared(), [](const QImage&) {});
    }
    // Outside the timed loop: let the decodes finish.
    WorkerPool::shared().waitForDone();
    QCoreApplication::processEvents();
}
BENCHMARK(requestOnMainThread)->Iterations(8)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
