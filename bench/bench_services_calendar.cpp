// One calendar reload over 1,000 events in a vdir tree of iCalendar files: 700 single timed
// events across two months, 200 weekly recurring events in a time zone (some with an
// exception), 100 all-day events; the window is now - 30 min to 14 days ahead. And the walk of
// one long counted series.
#include "CalendarService.h"
#include "CalendarStore.h"
#include "ICalFiles.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Times reading calendar events for a window of days, once from a temporary tree of files and once
// from a single text held in memory. makeTree() composes each event's properties, with stamp()
// giving UTC times, and write() wraps them into a complete calendar file. The input is prepared
// before each measured loop, so only the reading is timed. Both benchmarks report how many
// occurrences the last pass listed, which shows whether the window really held events.
QString stamp(const QDateTime& t)
{
    return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// The event text must end with a line break, since END:VEVENT is appended straight after it. The
// folder must exist already: a file that can't be opened aborts the run, so no timing is made over
// an incomplete tree.
void write(const QString& path, const QString& event)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\nBEGIN:VEVENT\r\n" +
                event + "END:VEVENT\r\nEND:VCALENDAR\r\n")
                   .toUtf8());
}

void makeTree(const QString& root, const QDateTime& now)
{
    for (const char* folder : {"work", "home", "shared"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    const QStringList folders{QStringLiteral("work"), QStringLiteral("home"),
                              QStringLiteral("shared")};
    for (int i = 0; i < 1000; ++i) {
        const QString folder = root + QLatin1Char('/') + folders.at(i % 3);
        const QString uid = QStringLiteral("bench-%1").arg(i);
        QString body =
            QStringLiteral(
                "UID:%1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Event %1\r\nLOCATION:Room %2\r\n")
                .arg(i)
                .arg(i % 17);
        if (i < 700) {
            // Starts are three hours apart, from 25 days before now (i = 0) to about 62 days after
            // (i = 699). Event 200 starts exactly now, and the 14 days after it hold about 112
            // starts, so most of these files are read without falling in the window.
            const QDateTime start = now.addSecs(qint64(i - 200) * 3 * 3600);
            body += QStringLiteral("DTSTART:%1\r\nDTEND:%2\r\n")
                        .arg(stamp(start), stamp(start.addSecs(3600)));
        } else if (i < 900) {
            // Months run from 01 to 09, days from 10 to 19 and hours from 08 to 16, so every date
            // is valid. For example, i = 892 gives 20250212T090000 with BYDAY=WE. The padding to
            // six digits matters for the 08:00 starts, where the number is only 80000.
            body +=
                QStringLiteral(
                    "DTSTART;TZID=Europe/"
                    "Berlin:2025%1T%2\r\nDURATION:PT45M\r\nRRULE:FREQ=WEEKLY;BYDAY=%3\r\n")
                    .arg(QStringLiteral("0%1").arg(1 + i % 9) + QStringLiteral("1%1").arg(i % 10))
                    .arg(QStringLiteral("%1").arg(80000 + (i % 9) * 10000, 6, 10, QLatin1Char('0')))
                    .arg(QStringList{QStringLiteral("MO"), QStringLiteral("TU"),
                                     QStringLiteral("WE"), QStringLiteral("TH"),
                                     QStringLiteral("FR")}
                             .at(i % 5));
            // 50 of the 200 series carry this line. It names one exact instant, so it drops an
            // occurrence only from a series that falls on that Wednesday at 09:00, such as i =
            // 892.
            if (i % 4 == 0)
                body += QStringLiteral("EXDATE;TZID=Europe/Berlin:20261216T090000\r\n");
        } else {
            // Days run from 5 before today to 34 after. The end date of an all-day event is
            // exclusive, so the following day makes it last one day.
            const QDate day = now.date().addDays(i % 40 - 5);
            body += QStringLiteral("DTSTART;VALUE=DATE:%1\r\nDTEND;VALUE=DATE:%2\r\n")
                        .arg(day.toString(QStringLiteral("yyyyMMdd")),
                             day.addDays(1).toString(QStringLiteral("yyyyMMdd")));
        }
        write(folder + QStringLiteral("/%1.ics").arg(uid), body);
    }
}

} // namespace

static void BM_CalendarReload1000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    makeTree(dir.path(), now);
    // The window starts from the same moment the tree was built around, so the events keep their
    // places in it however long the benchmark runs.
    const auto [from, to] = CalendarService::window(now, 14);
    qsizetype listed = 0;
    for (auto _ : state) {
        const QList<CalendarEvent> events = ICalFiles::events(dir.path(), from, to);
        listed = events.size();
        benchmark::DoNotOptimize(events.data());
    }
    state.counters["occurrences"] = double(listed);
}
BENCHMARK(BM_CalendarReload1000)->Unit(benchmark::kMillisecond);

// One event repeating daily since 2000 with COUNT=10000, read for a 14-day window in December
// 2026: the rule is walked from its first instance (about 9,850 steps) to count exactly.
static void BM_CountedDailySeriesWalk(benchmark::State& state)
{
    const QByteArray text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//bench//EN\r\nBEGIN:VEVENT\r\n"
        "UID:pills\r\nDTSTAMP:20000101T000000Z\r\nSUMMARY:Pills\r\n"
        "DTSTART;TZID=Europe/Berlin:20000101T080000\r\n"
        "DTEND;TZID=Europe/Berlin:20000101T081500\r\n"
        "RRULE:FREQ=DAILY;COUNT=10000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // A fixed date keeps the length of the walk the same whenever this is run. The 10,000th
    // instance falls in May 2027, so the series is still going in this window.
    const auto [from, to] =
        CalendarService::window(QDateTime(QDate(2026, 12, 16), QTime(10, 0)), 14);
    qsizetype listed = 0;
    for (auto _ : state) {
        const QList<CalendarEvent> events =
            ICalFiles::eventsIn(text, QStringLiteral("home"), from, to);
        listed = events.size();
        benchmark::DoNotOptimize(events.data());
    }
    state.counters["occurrences"] = double(listed);
}
BENCHMARK(BM_CountedDailySeriesWalk)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
