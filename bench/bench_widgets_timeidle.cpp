// Idle cost of the time widgets: paints and CPU per minute of real time, on the real shared
// ticker, for the first-run layout's clock and calendar, for every time kind on screen at once,
// and for the kinds that move every second or faster. Not a Google Benchmark: it measures
// minutes of wall time, so it reports with its own main.
//   QT_QPA_PLATFORM=offscreen bench_widgets_timeidle [SECONDS]
#include "AppStore.h"
#include "WidgetContentFactory.h"
#include "WidgetModel.h"
#include "stopwatch/StopwatchView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

// Shows a group of widgets, lets the event loop run for a set time, and prints how often each one
// painted and how much CPU the process used. main() describes three groups as lists of Kind and
// passes them to measure() one after another. Each call makes its own models, views and paint
// counters, waits for start-up work to settle, and only then resets the counts and starts the
// clocks. They are released when the call returns, so one group's widgets do not add to the next
// group's figures.
class PaintCounter final : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only events sent to the watched view itself arrive here. Paint events sent to its child
        // widgets are not counted.
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget, so counting does not stop it from painting.
        return false;
    }
};

// User plus kernel time of the whole process, all threads included, since it started. Callers take
// the difference of two readings.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One row of the report: the name to print, and the widget to make for it. The size is that of the
// whole widget, with the chrome's padding.
struct Kind {
    const char* name;
    WidgetKind kind;
    ConfigMap config;
    QSize size;
};

void measure(const char* title, const QList<Kind>& kinds, int seconds, bool runStopwatch = false)
{
    // Locals are destroyed in reverse order, so the counters go first, then the views, and the
    // models last.
    QList<WidgetModelPtr> models;
    QList<std::shared_ptr<QWidget>> views;
    QList<std::shared_ptr<PaintCounter>> counters;
    for (const Kind& k : kinds) {
        WidgetItem item;
        item.kind = k.kind;
        item.config = k.config;
        item.frame = CodableRect{0, 0, double(k.size.width()), double(k.size.height())};
        auto model = std::make_shared<WidgetModel>(item);
        std::shared_ptr<QWidget> view(makeWidgetContent(model, QColor(0x0A, 0x84, 0xFF), nullptr));
        // A 260x130 clock gets a view of 232x102.
        view->resize(k.size - QSize(28, 28)); // inside the chrome's padding
        view->show();
        if (runStopwatch) {
            // The cast gives null for every other kind of widget, so the flag can be set for a
            // mixed group.
            if (auto* watch = qobject_cast<StopwatchView*>(view.get()))
                watch->startStop();
        }
        auto counter = std::make_shared<PaintCounter>();
        view->installEventFilter(counter.get());
        models << model;
        views << view;
        counters << counter;
    }
    // Let the first paints and the calendar read settle before counting.
    QElapsedTimer warm;
    warm.start();
    // This loop polls without sleeping and so uses CPU itself, which is why cpu0 is read only
    // after it.
    while (warm.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (auto& c : counters)
        c->count = 0;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    // The rates are divided by the time that really passed, which can be a little longer than the
    // time asked for.
    const double minutes = double(wall.elapsed()) / 60000.0;
    const double cpu = cpuSeconds() - cpu0;
    int total = 0;
    std::printf("%s (%.2f min)\n", title, minutes);
    for (int i = 0; i < kinds.size(); ++i) {
        std::printf("  %-22s %8.1f paints/min\n", kinds.at(i).name,
                    counters.at(i)->count / minutes);
        total += counters.at(i)->count;
    }
    // CPU seconds per minute become a share of one core: 0.6 s/min is 0.6 / 60 * 100 = 1 %.
    std::printf("  total %.1f paints/min, CPU %.3f s/min (%.2f %% of one core)\n\n",
                total / minutes, cpu / minutes, cpu / minutes / 60 * 100);
    // Shows each group's result at once, even when the output goes to a pipe or file and would
    // otherwise be held back.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 5, the shortest run. The time applies
    // to each of the three groups.
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 60;
    const double soon = double(QDateTime::currentSecsSinceEpoch() + 12 * 86400);
    // Three hours ahead, so with the default length the timer is still running when the third
    // group is measured.
    const double timerEnd = double(QDateTime::currentSecsSinceEpoch() + 3 * 3600);
    const Kind clock{"clock (digital)", WidgetKind::clock, {}, {260, 130}};
    const Kind calendar{"calendar", WidgetKind::calendar, {}, {250, 230}};
    measure("First-run clock and calendar", {clock, calendar}, seconds);
    measure("Every time kind, nothing running",
            {clock,
             {"clock (flip)", WidgetKind::clock, {{"style", "flip"}}, {300, 140}},
             {"clock (analog)", WidgetKind::clock, {{"style", "analog"}}, {170, 170}},
             {"clock (stacked)", WidgetKind::clock, {{"style", "stacked"}}, {260, 130}},
             calendar,
             {"agenda", WidgetKind::agenda, {}, {280, 220}},
             {"timer (stopped)", WidgetKind::timer, {}, {200, 200}},
             {"stopwatch (stopped)", WidgetKind::stopwatch, {}, {220, 160}},
             {"countdown", WidgetKind::countdown, {{"target", soon}}, {260, 130}},
             {"progress", WidgetKind::progress, {}, {240, 200}},
             {"quote", WidgetKind::quote, {}, {300, 150}},
             {"battery", WidgetKind::battery, {}, {150, 150}}},
            seconds);
    measure("What moves: seconds, a running timer and stopwatch",
            {{"clock (seconds)", WidgetKind::clock, {{"seconds", true}}, {260, 130}},
             {"clock (analog, seconds)",
              WidgetKind::clock,
              {{"style", "analog"}, {"seconds", true}},
              {170, 170}},
             {"timer (running)", WidgetKind::timer, {{"endsAt", timerEnd}}, {200, 200}},
             {"stopwatch (running)", WidgetKind::stopwatch, {}, {220, 160}}},
            seconds, true);
    return 0;
}
