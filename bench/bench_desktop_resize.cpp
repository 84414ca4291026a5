// A live resize of a widget with a picture background (a 6000 by 4000 photograph at blur 30):
// the widget grows from 300 x 200 to 1200 x 800 points and back in 180 steps, one every 16 ms
// as a mouse drag delivers them, painted after every step. Counts the longest time the main
// thread was busy without coming back to the event loop (the worst stall the user sees; wall
// clock, and the thread's own CPU time, which a busy machine does not inflate) and the mean of
// the steps. Run with QT_QPA_PLATFORM=offscreen, or on a real X server.
#include "AppStore.h"
#include "TestMode.h"
#include "chrome/PictureCache.h"
#include "chrome/WidgetHost.h"
#include "WorkerPool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <ctime>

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
            painter.fillRect((i * 977) % 6000, (i * 613) % 4000, 120, 80,
                             QColor::fromHsv(i % 360, 160, 200));
        painter.end();
        image.save(p, "JPEG", 90);
        return p;
    }();
    return path;
}

/// The main thread's own CPU time in milliseconds: unlike the wall clock, it does not count
/// the time the thread waited for a core on a busy machine.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void liveResize(benchmark::State& state)
{
    QTemporaryDir dir;
    AppStore store(dir.path());
    store.load();
    WidgetItem item;
    item.id = QUuid::createUuid();
    item.kind = WidgetKind::notes;
    item.frame = {100, 100, 300, 200};
    item.config.insert(QStringLiteral("bgImage"), photo());
    item.config.insert(QStringLiteral("bgBlur"), 30.0);
    auto model = std::make_shared<WidgetModel>(item);
    store.setWidgets({model});

    QWidget window;
    window.setAttribute(Qt::WA_TranslucentBackground);
    auto* host = new WidgetHost(model, store, &window);
    window.resize(300, 200);
    host->resize(300, 200);
    window.show();
    // The first picture is decoded and drawn before the resize starts.
    QElapsedTimer wait;
    wait.start();
    while (host->picture().isNull() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    WorkerPool::shared().waitForDone();
    QCoreApplication::processEvents();

    double longest = 0;
    double longestCpu = 0;
    double steps = 0;
    double stepTotal = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        for (int i = 0; i <= 180; ++i) {
            const double t = i <= 90 ? i / 90.0 : (180 - i) / 90.0;
            const QSize size(int(300 + 900 * t), int(200 + 600 * t));
            clock.start();
            double cpu = threadCpuMs();
            window.resize(size);
            host->resize(size);
            host->repaint();
            const double step = double(clock.nsecsElapsed()) / 1e6;
            longest = std::max(longest, step);
            longestCpu = std::max(longestCpu, threadCpuMs() - cpu);
            stepTotal += step;
            ++steps;
            // The rest of the 16 ms between two mouse motions: the event loop runs (finished
            // decodes and renders arrive and are painted); each pass counts as a stall too.
            QElapsedTimer frame;
            frame.start();
            while (frame.elapsed() < 16) {
                clock.start();
                cpu = threadCpuMs();
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
                longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
                longestCpu = std::max(longestCpu, threadCpuMs() - cpu);
            }
        }
    }
    WorkerPool::shared().waitForDone();
    state.counters["longest_stall_ms"] = longest;
    state.counters["longest_stall_cpu_ms"] = longestCpu;
    state.counters["mean_step_ms"] = steps > 0 ? stepTotal / steps : 0;
    state.counters["decodes"] = PictureCache::shared().decodesStarted();
    state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(liveResize)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    TestMode::enable();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
