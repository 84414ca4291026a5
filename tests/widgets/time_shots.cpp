// Screenshots of the time widgets on a virtual desktop, for looking at, not a test: every kind
// at its catalogue size and at its minimum size, in a light, a dark and a gradient theme.
// Run by time_screenshots.sh under scripts/with-desktop.
//   time_shots OUTPUT_FOLDER
#include "AppStore.h"
#include "CalendarService.h"
#include "Catalogue.h"
#include "DesktopWindowManager.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "SystemMonitor.h"
#include "TestMode.h"
#include "Ticker.h"
#include "WidgetContentFactory.h"
#include "WidgetPanel.h"
#include "X11Desktop.h"
#include "battery/BatteryView.h"
#include "chrome/ChromeHooks.h"
#include "stopwatch/StopwatchView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Renders two sets of time widgets, one at catalogue sizes and one at small fixed sizes, and saves
// the screen once per set and theme. The main function first writes a battery and a few calendar
// files into temporary folders and hands them to a system monitor and to the shared calendar
// service, so the widgets have known data before the first panel exists. Then place() empties the
// desktop and lays out a set in rows, and shoot() captures it. No application event loop is
// started, so timers and painting advance only while this helper runs.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // QFile::open does not make missing folders, and the battery files lie several levels deep.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Builds a calendar file holding a single event. The title goes in unescaped, so callers must keep
// to text without commas, semicolons, backslashes or line breaks, which iCalendar gives a meaning
// of their own.
QByteArray event(const QString& uid, const QString& title, const QDateTime& start,
                 const QDateTime& end, bool allDay = false)
{
    // Written in UTC, so the file needs no time zone definition: 15:00 in a zone one hour ahead
    // becomes 140000Z.
    auto stamp = [](const QDateTime& t) {
        return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    };
    // An all-day event carries bare local dates; turning them into UTC could move them to the
    // neighbouring day. The end date is exclusive in iCalendar, so a one-day event ends on the
    // following date.
    const QString when =
        allDay ? QStringLiteral("DTSTART;VALUE=DATE:%1\r\nDTEND;VALUE=DATE:%2\r\n")
                     .arg(start.date().toString(QStringLiteral("yyyyMMdd")),
                          end.date().toString(QStringLiteral("yyyyMMdd")))
               : QStringLiteral("DTSTART:%1\r\nDTEND:%2\r\n").arg(stamp(start), stamp(end));
    // All three values go into one arg() call, which replaces the markers in a single pass.
    // Chained calls would take a %1 or %2 inside a title for a marker.
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//shots//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\n%2"
                          "SUMMARY:%3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(uid, when, title)
        .toUtf8();
}

// One widget of a set: its preset, the keys laid over the preset's configuration, and its size.
struct Placed {
    QString preset;
    ConfigMap config;
    QSizeF size; // empty: the catalogue's size
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: time_shots OUTPUT_FOLDER\n");
        return 2;
    }
    TestMode::enable();
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    // A laptop's battery for the widgets titled "Laptop"; the machine's own (none) otherwise.
    QTemporaryDir fixture;
    writeFile(fixture.filePath(QStringLiteral("sys/class/power_supply/BAT0/type")), "Battery\n");
    writeFile(fixture.filePath(QStringLiteral("sys/class/power_supply/BAT0/status")),
              "Discharging\n");
    // Linux gives these in microwatt-hours and microwatts: 27 Wh left of 40 Wh is 67.5 % charge,
    // and drawing 8.7 W that lasts about 3.1 hours.
    writeFile(fixture.filePath(QStringLiteral("sys/class/power_supply/BAT0/energy_now")),
              "27000000\n");
    writeFile(fixture.filePath(QStringLiteral("sys/class/power_supply/BAT0/energy_full")),
              "40000000\n");
    writeFile(fixture.filePath(QStringLiteral("sys/class/power_supply/BAT0/power_now")),
              "8700000\n");
    SystemMonitor laptop(SystemSources(fixture.path(), fixture.path()));
    // The hook is global and holds a reference to laptop, so the monitor has to outlive the
    // panels. Being declared before the manager, it is destroyed after it.
    ChromeHooks::current().makeContent =
        [&laptop](const WidgetModelPtr& model, const QColor& accent, QWidget* parent) -> QWidget* {
        if (model->kind() == WidgetKind::battery &&
            model->text(QStringLiteral("title")) == QLatin1String("Laptop"))
            return new BatteryView(model, accent, laptop, parent);
        return makeWidgetContent(model, accent, parent);
    };

    // Calendar files with events around now, for the agenda.
    QTemporaryDir calendars;
    const QDateTime now = QDateTime::currentDateTime();
    // The current hour with its minutes cut off, which keeps the events at tidy times and the
    // first one ahead of now. At 14:37 this is 14:00, so the review runs today 15:00 to 16:00, the
    // standup tomorrow 14:30 to 14:45, and the dinner in two days 16:00 to 18:00.
    const QDateTime hour = QDateTime(now.date(), QTime(now.time().hour(), 0));
    writeFile(calendars.filePath(QStringLiteral("work/color")), "#0A84FF\n");
    writeFile(calendars.filePath(QStringLiteral("family/color")), "#FF9F0A\n");
    writeFile(calendars.filePath(QStringLiteral("work/a.ics")),
              event("a", "Design review", hour.addSecs(3600), hour.addSecs(7200)));
    writeFile(calendars.filePath(QStringLiteral("work/b.ics")),
              event("b", "Standup with the platform team and guests", hour.addDays(1).addSecs(1800),
                    hour.addDays(1).addSecs(2700)));
    writeFile(calendars.filePath(QStringLiteral("family/c.ics")),
              event("c", "Ann's birthday", hour.addDays(1), hour.addDays(2), true));
    writeFile(
        calendars.filePath(QStringLiteral("family/d.ics")),
        event("d", "Dinner", hour.addDays(2).addSecs(3600 * 2), hour.addDays(2).addSecs(3600 * 4)));
    // Done before the manager starts, so the service already has its folder when the first agenda
    // is made.
    CalendarService::shared().requestAccess(calendars.path());

    QTemporaryDir data;
    AppStore store(data.path());
    store.setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
    store.load();
    QtDisplayArrangement displays;
    SessionSignals session;
    DesktopWindowManager manager(store, displays, session, Ticker::shared());
    manager.start();
    settle(500);
    // Loops over a copy, because removeWidget changes the store's own list.
    for (const WidgetModelPtr& m : QList<WidgetModelPtr>(store.widgets()))
        store.removeWidget(m->id());

    const double inTwelveDays =
        double(now.addDays(12).addSecs(3 * 3600 + 17 * 60).toSecsSinceEpoch());
    // Seconds since 1970, as for the countdown target. The timer is fixed here once, so the
    // pictures show somewhat less than 17:42 left of its 25 minutes, by as long as the layout and
    // the waits have taken.
    const double timerEnd = double(now.addSecs(17 * 60 + 42).toSecsSinceEpoch());
    // An empty config keeps the preset as it is. The second countdown's target of 1000 seconds
    // after the start of 1970 is long past, so it shows the finished state.
    const QList<Placed> widgets{
        {"clock.digital", {}, {}},
        {"clock.digital",
         {{"use24h", false},
          {"seconds", true},
          {"title", "San Francisco"},
          {"timezone", "America/Los_Angeles"}},
         {}},
        {"clock.world", {}, {}},
        {"clock.flip", {}, {}},
        {"clock.digital", {{"style", "stacked"}}, {}},
        {"clock.analog", {{"seconds", true}}, {}},
        {"calendar", {}, {}},
        {"agenda", {}, {}},
        {"timer", {{"endsAt", timerEnd}, {"minutes", 25}}, {}},
        {"stopwatch", {}, {}},
        {"countdown", {{"target", inTwelveDays}}, {}},
        {"countdown", {{"target", 1000.0}, {"title", "Launch"}}, {}},
        {"progress", {}, {}},
        {"quote", {}, {}},
        {"battery", {{"title", "Laptop"}}, {}},
        {"battery", {}, {}},
    };
    // These sizes are written out by hand, so a change to the minimum size of a kind has to be
    // repeated here.
    const QList<Placed> minimum{
        {"clock.digital", {{"title", "Tokyo"}, {"timezone", "Asia/Tokyo"}}, {120, 90}},
        {"clock.digital", {{"use24h", false}}, {120, 90}},
        {"clock.flip", {}, {120, 90}},
        {"clock.analog", {}, {120, 90}},
        {"clock.digital", {{"style", "stacked"}}, {120, 90}},
        {"calendar", {}, {150, 110}},
        {"agenda", {}, {150, 110}},
        {"timer", {}, {120, 90}},
        {"stopwatch", {}, {120, 90}},
        {"countdown", {{"target", inTwelveDays}}, {120, 90}},
        {"progress", {}, {150, 110}},
        {"quote", {}, {150, 110}},
        {"battery", {{"title", "Laptop"}}, {120, 90}},
        {"battery", {}, {120, 90}},
    };

    // Replaces whatever is on the desktop by the given set, filling rows from the top left with
    // gaps of 16 pixels.
    auto place = [&](const QList<Placed>& list) {
        for (const WidgetModelPtr& m : QList<WidgetModelPtr>(store.widgets()))
            store.removeWidget(m->id());
        const double flip = PanelWindow::flipHeight();
        double x = 20;
        double top = 20;
        double rowHeight = 0;
        for (const Placed& p : list) {
            auto preset = Catalogue::preset(p.preset);
            if (!preset)
                continue;
            // The content is made with the panel, so its configuration comes with the preset.
            for (auto it = p.config.begin(); it != p.config.end(); ++it)
                preset->config.insert(it.key(), it.value());
            // A size given as {} is an invalid QSizeF, which counts as empty, so the catalogue's
            // size is used.
            const QSizeF size = p.size.isEmpty() ? preset->size : p.size;
            // Starts a new row when the widget would pass x 1900. The step down follows the
            // tallest widget of the finished row: with top at 20 and a tallest height of 192, the
            // next row begins at 228.
            if (x + size.width() > 1900) {
                x = 20;
                top += rowHeight + 16;
                rowHeight = 0;
            }
            const WidgetModelPtr m =
                store.addWidget(*preset, QPointF(x, flip - top - size.height()));
            // addWidget receives the position but no size, so the frame is set again in full for
            // sets that do not use the preset's size. Its y is the bottom edge counted upwards,
            // hence the flip.
            m->setFrame(x, flip - top - size.height(), size.width(), size.height());
            x += size.width() + 16;
            rowHeight = std::max(rowHeight, size.height());
        }
        // The panels need the event loop to come up; the search below can only find stopwatch
        // views that exist by now.
        settle(800);
        // The stopwatches run with two laps, then stop, so the shot shows them.
        for (QWidget* w : QApplication::allWidgets()) {
            if (auto* watch = qobject_cast<StopwatchView*>(w)) {
                // The waits run in real time: laps after about 0.30 s and a further 0.25 s, then a
                // stop at roughly 0.70 s. Both laps must be taken before the last startStop.
                watch->startStop();
                settle(300);
                watch->lapReset();
                settle(250);
                watch->lapReset();
                settle(150);
                watch->startStop();
            }
        }
    };
    auto shoot = [&](const QString& name) {
        settle(900);
        X11Desktop::flush();
        QProcess::execute(QStringLiteral("import"),
                          {"-window", "root", QDir(out).filePath(name + QStringLiteral(".png"))});
    };

    const QList<Theme> themes = builtInThemes();
    for (const QString& which : {QStringLiteral("default"), QStringLiteral("minimum")}) {
        place(which == QLatin1String("default") ? widgets : minimum);
        // Positions in builtInThemes(), so reordering that list changes which themes are shown,
        // and it needs at least seven entries. The widgets stay where they are between themes,
        // giving three pictures per set.
        for (const int index : {4, 3, 6}) {
            store.theme().setTheme(themes.at(index));
            shoot(which + QLatin1Char('-') + themes.at(index).name.toLower());
        }
    }
    return 0;
}
