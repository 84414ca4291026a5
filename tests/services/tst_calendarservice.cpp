/*
 * Checks calendar and reminder reading, recurrence, file watching and task editing on real .ics
 * files. init() gives each test a fresh copy of the fixture tree, no remembered root, and a fixed
 * "now" that the services get through a lambda, so expected dates don't depend on the real clock.
 * The services work in the background, so tests wait with readFinished() or waitForItems() before
 * they look; ICalFiles is also called directly. Tasks written by the code are read back with
 * Python's icalendar as a second opinion. main() sets the time zone and settings folder before the
 * application exists.
 */
#include "CalendarService.h"
#include "CalendarStore.h"
#include "ICalCodecLoader.h"
#include "ICalFiles.h"
#include "RemindersService.h"
#include "UserDefaults.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <mutex>

namespace {

// The source tree is only read; tests change the copy that init() makes.
const QString fixtures = QStringLiteral(TESSALY_TEST_DATA "/calendar/home");

// Builds a local time, which is Berlin time only because main() sets TZ.
QDateTime berlin(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi)); // the tests run with TZ=Europe/Berlin
}

// One line per event, such as "12-16 09:30 Standup", in the order given, so comparing the lists
// checks the sorting as well. The year is left out.
QStringList describe(const QList<CalendarEvent>& events)
{
    QStringList out;
    for (const CalendarEvent& e : events)
        out.append(e.start.toLocalTime().toString(QStringLiteral("MM-dd HH:mm")) +
                   QLatin1Char(' ') + e.title +
                   (e.allDay ? QStringLiteral(" (all day)") : QString()));
    return out;
}

// The quoted letters are literal. 10:00 in Berlin on 16 December 2026 becomes 20261216T090000Z.
QString utc(const QDateTime& moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Writes a calendar with a single event whose title is its uid, replacing a file already there.
// The file is closed on return, so the contents are on disk before the caller goes on. A failed
// open marks the test as failed but returns only from this helper.
void writeEvent(const QString& path, const QString& uid, const QDateTime& start,
                const QDateTime& end)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:%1\r\n"
            "DTSTAMP:20260101T000000Z\r\nDTSTART:%2\r\nDTEND:%3\r\nSUMMARY:%1\r\n"
            "END:VEVENT\r\nEND:VCALENDAR\r\n")
            .arg(uid, utc(start), utc(end))
            .toUtf8());
}

// Linux lists each shared library a process has loaded in this file. The leading slash and the
// ".so" keep other libraries whose names merely begin with libical from matching.
bool libicalMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libical.so");
}

// Calendar files are read in the background: waits until no read is running.
bool readFinished(const CalendarService& calendar)
{
    // Runs the event loop while waiting, and returns false if the read still goes on after 10
    // seconds.
    return QTest::qWaitFor([&] { return !calendar.loading(); }, 10000);
}

} // namespace

// Qt Test runs the slots in the order declared here, with init() before each function and each
// data row. The libical test depends on that order.
class CalendarServiceTest final : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init() can replace it, which also deletes the previous test's
    // folder.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<CalendarStore> m_store;
    // The services read this through a lambda, so a test can move the clock by assigning it.
    QDateTime m_now;

    QString root() const { return m_root->path(); }

    // Call this directly after the step that triggers the change, without running the event loop
    // in between: the spy is attached only here and would miss an earlier signal.
    QList<ReminderItem> waitForItems(RemindersService& reminders)
    {
        QSignalSpy spy(&reminders, &RemindersService::itemsChanged);
        // QVERIFY returns from a void function, which this one is not, hence the lambda. On a
        // timeout the test is marked failed, but the current items are still returned.
        [&] { QVERIFY(spy.wait(10000)); }();
        return reminders.items();
    }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QDirIterator it(fixtures, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = m_root->filePath(QDir(fixtures).relativeFilePath(source));
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile in(source);
            QFile out(target);
            QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
            out.write(in.readAll());
        }
        // The remembered root goes before the store is made, since a new store takes up the root
        // an earlier test chose.
        UserDefaults::open()->remove(QLatin1String(CalendarStore::rootKey));
        m_store = std::make_unique<CalendarStore>();
        // A Wednesday; the dates and weekdays expected below are counted from it.
        m_now = berlin(2026, 12, 16, 10, 0);
    }

    // First: any earlier read of a calendar file would have mapped libical already.
    void libicalOnlyWithACalendarFile()
    {
        // If libical were mapped already, the checks after the loop would prove nothing.
        QVERIFY(!libicalMapped());
        QTemporaryDir empty;
        QTemporaryDir noFiles;
        QVERIFY(QDir(noFiles.path()).mkpath(QStringLiteral("personal")));
        const QDateTime from = berlin(2026, 12, 1);
        const QDateTime to = berlin(2027, 1, 1);
        // An existing empty folder, a calendar folder without files, and a path that does not
        // exist: neither events nor tasks may load the library for these.
        for (const QString& bare : {empty.path(), noFiles.path(), root() + "/missing"}) {
            QVERIFY(ICalFiles::events(bare, from, to).isEmpty());
            QVERIFY(ICalFiles::openTasks(bare).isEmpty());
        }
        QVERIFY(!libicalMapped());
        QVERIFY(!ICalFiles::events(root(), from, to).isEmpty());
        QVERIFY(libicalMapped());
    }

    void pluginThatCannotLoadIsReportedOnce_data()
    {
        // The row's contents decide which failure is staged: a missing file or a file that is no
        // library. Each has to be reported with its own reason.
        QTest::addColumn<QByteArray>("contents"); // empty: no file at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("not installed") << QByteArray() << "is not installed";
        QTest::newRow("not a plugin") << QByteArray("text") << "could not be loaded";
    }

    void pluginThatCannotLoadIsReportedOnce()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString file = folder.filePath(ICalCodecLoader::fileName());
        if (!contents.isEmpty()) {
            QFile plugin(file);
            QVERIFY(plugin.open(QIODevice::WriteOnly));
            plugin.write(contents);
        }
        ICalCodecLoader loader({file});
        // This also requires the warning: Qt Test fails the function if no matching message
        // appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(reason));
        QVERIFY(!loader.codec());
        QVERIFY2(loader.failure().contains(reason), qPrintable(loader.failure()));
        // Later asks answer at once, without another warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(!loader.codec());
    }

    // Walks through the three states on one service: no root chosen, a root that does not exist,
    // then a readable one.
    void accessFollowsTheChosenRoot()
    {
        CalendarService calendar(*m_store, [this] { return m_now; });
        QCOMPARE(calendar.status(), CalendarAccess::notDetermined);
        calendar.start(3);
        QVERIFY(calendar.events().isEmpty());
        calendar.requestAccess(root() + QStringLiteral("/missing"));
        QCOMPARE(calendar.status(), CalendarAccess::denied);
        QVERIFY(calendar.events().isEmpty());
        // start() is not called again: granting access is enough to begin reading for the days
        // asked for earlier.
        calendar.requestAccess(root());
        QCOMPARE(calendar.status(), CalendarAccess::fullAccess);
        QVERIFY(readFinished(calendar));
        QVERIFY(!calendar.events().isEmpty());
        // Remembered in the user defaults for the next start.
        CalendarStore again;
        // A second store shares no object with m_store, so the root can only have come from the
        // saved settings.
        QCOMPARE(again.root(), root());
        QCOMPARE(again.access(), CalendarAccess::fullAccess);
    }

    // Three days from 16 December cover the 16th to the 18th. At 10:00 the standup of 09:30 to
    // 09:45 is over, but it ended only 15 minutes ago and is still listed; windowBoundaries()
    // tests that margin.
    void expandsRecurrencesZonesAndExceptions()
    {
        m_store->setRoot(root());
        CalendarService calendar(*m_store, [this] { return m_now; });
        calendar.start(3);
        // start() only sets the read going; the events are there once it has finished.
        QVERIFY(calendar.loading());
        QVERIFY(readFinished(calendar));
        QCOMPARE(describe(calendar.events()),
                 QStringList({QStringLiteral("12-16 09:30 Standup"),
                              QStringLiteral("12-17 00:00 Ann's birthday (all day)"),
                              QStringLiteral("12-17 09:30 Standup"),
                              QStringLiteral("12-17 14:00 Flight, seat 12A"),
                              QStringLiteral("12-18 09:30 Standup"),
                              QStringLiteral("12-18 15:00 One to one (moved)")}));
        const CalendarEvent standup = calendar.events().first();
        QCOMPARE(standup.end.toLocalTime(), berlin(2026, 12, 16, 9, 45));
        QCOMPARE(standup.location, QStringLiteral("Room 4"));
        QCOMPARE(standup.calendar, QStringLiteral("work"));
        const CalendarEvent birthday = calendar.events().at(1);
        // The end of an all-day event is exclusive: a birthday on the 17th ends at midnight as the
        // 18th begins.
        QCOMPARE(birthday.end, berlin(2026, 12, 18));
        // Reading the same files again publishes nothing.
        QSignalSpy changed(&calendar, &CalendarService::eventsChanged);
        // `reloaded` counts finished reads and `eventsChanged` counts lists that differ. Both
        // spies are attached after the first read, so they start at zero.
        QSignalSpy reloaded(&calendar, &CalendarService::reloaded);
        calendar.reload();
        QVERIFY(readFinished(calendar));
        QCOMPARE(reloaded.size(), 1);
        QCOMPARE(changed.size(), 0);
    }

    void daysOnlyGrow()
    {
        m_store->setRoot(root());
        CalendarService calendar(*m_store, [this] { return m_now; });
        // Pairs of days asked and days expected, applied in turn to one service. The window keeps
        // the largest request so far: 2 after 7 leaves 7, and 90 is cut to the limit of 60.
        const QList<QPair<int, int>> steps{{0, 3}, {-5, 3}, {2, 3}, {7, 7}, {2, 7}, {90, 60}};
        for (const auto& [asked, expected] : steps) {
            calendar.start(asked);
            QCOMPARE(calendar.days(), expected);
        }
        CalendarService fresh(*m_store, [this] { return m_now; });
        fresh.start(0);
        QCOMPARE(fresh.days(), 3); // starts at 3: start(0) counts as 1, the larger stays
        // This service already stands at 60 days from the steps above, so asking for 14 does not
        // narrow the window.
        calendar.start(14);
        QVERIFY(readFinished(calendar));
        const QStringList listed = describe(calendar.events());
        QVERIFY(listed.contains(QStringLiteral("12-24 00:00 Holidays (all day)")));
        QVERIFY(listed.contains(QStringLiteral("12-23 14:00 Design review")));
        QVERIFY(!listed.contains(QStringLiteral("12-16 14:00 Design review"))); // the exception
        QVERIFY(listed.contains(QStringLiteral("12-24 11:00 One to one")));
        // Joined into one text because the list's own contains() would match whole lines only.
        QVERIFY(!listed.join(QLatin1Char('\n')).contains(QStringLiteral("Called off")));
        const auto holidays = std::find_if(
            calendar.events().begin(), calendar.events().end(),
            [](const CalendarEvent& e) { return e.title == QStringLiteral("Holidays"); });
        // Exclusive again: holidays on the 24th and 25th end on the 26th.
        QCOMPARE(holidays->end, berlin(2026, 12, 26));
        QVERIFY(holidays->allDay);
    }

    // Clocks go forward on Sunday 29 March 2026, between the two standups. Both must show 09:30,
    // although that is 08:30 UTC on Friday and 07:30 UTC on Monday; a series repeated in UTC would
    // show 10:30 on Monday.
    void summerTimeKeepsTheWallClock()
    {
        m_store->setRoot(root());
        // Moves the clock before the service exists, so its first window already starts in March.
        m_now = berlin(2026, 3, 27, 8, 0);
        CalendarService calendar(*m_store, [this] { return m_now; });
        calendar.start(4);
        QVERIFY(readFinished(calendar));
        QStringList standups;
        for (const CalendarEvent& e : calendar.events()) {
            if (e.title == QStringLiteral("Standup"))
                standups.append(e.start.toLocalTime().toString(QStringLiteral("MM-dd HH:mm")));
        }
        QCOMPARE(standups,
                 QStringList({QStringLiteral("03-27 09:30"), QStringLiteral("03-30 09:30")}));
    }

    // Start and end are minutes from now, 10:00. The window opens 30 minutes back and an event has
    // to end after that: one ending at 09:40 is listed, one ending at exactly 09:30 is not.
    void windowBoundaries_data()
    {
        QTest::addColumn<int>("startMinutes");
        QTest::addColumn<int>("endMinutes");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("listed");
        QTest::newRow("began an hour ago, ends in an hour") << -60 << 60 << 1 << true;
        QTest::newRow("ended 20 minutes ago") << -80 << -20 << 1 << true;
        QTest::newRow("ended 40 minutes ago") << -100 << -40 << 1 << false;
        QTest::newRow("ended exactly 30 minutes ago") << -90 << -30 << 1 << false;
        // now is 10:00; midnight tonight is 14 hours away
        QTest::newRow("before midnight, one day") << 13 * 60 << 13 * 60 + 30 << 1 << true;
        QTest::newRow("after midnight, one day") << 14 * 60 + 30 << 15 * 60 << 1 << false;
        // 14 * 60 minutes after 10:00 is midnight, where a one-day window ends. The end is
        // exclusive, so an event starting right there belongs to the next day.
        QTest::newRow("starts at midnight, one day") << 14 * 60 << 15 * 60 << 1 << false;
        QTest::newRow("after midnight, two days") << 14 * 60 + 30 << 15 * 60 << 2 << true;
    }

    void windowBoundaries()
    {
        QFETCH(int, startMinutes);
        QFETCH(int, endMinutes);
        QFETCH(int, days);
        QFETCH(bool, listed);
        QTemporaryDir bare;
        QDir(bare.path()).mkdir(QStringLiteral("cal"));
        // The folder holds this one event and nothing from the fixtures, so the result is simply 1
        // or 0.
        writeEvent(bare.filePath(QStringLiteral("cal/e.ics")), QStringLiteral("probe"),
                   m_now.addSecs(startMinutes * 60), m_now.addSecs(endMinutes * 60));
        // Takes the window and the reader directly, with no service and no background read to wait
        // for.
        const auto [from, to] = CalendarService::window(m_now, days);
        QCOMPARE(ICalFiles::events(bare.path(), from, to).size(), listed ? 1 : 0);
    }

    // A series with COUNT is counted from its first instance, however far back that is: its
    // instances in the window are listed, and none past its count.
    void longCountedSeries_data()
    {
        // Each row's series starts on 2000-01-01 at 08:00 Berlin time; the window is the seven
        // days from windowStart.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QDate>("windowStart");
        QTest::addColumn<QStringList>("listed"); // local dates of the instances in a week
        const QDate march(2026, 3, 2);
        QTest::newRow("daily, 10,000 from 2000, in 2026")
            << "FREQ=DAILY;COUNT=10000" << march
            << QStringList{"03-02", "03-03", "03-04", "03-05", "03-06", "03-07", "03-08"};
        // 2000-01-01 plus 9,999 days is 2027-05-18, the last one.
        QTest::newRow("daily, 10,000 from 2000, its last days")
            << "FREQ=DAILY;COUNT=10000" << QDate(2027, 5, 16)
            << QStringList{"05-16", "05-17", "05-18"};
        // The last of 9,000 daily instances falls on 2024-08-21, so nothing may be listed in 2026.
        QTest::newRow("daily, 9,000 from 2000, over in 2024")
            << "FREQ=DAILY;COUNT=9000" << march << QStringList{};
        // 2026-12-20 is day 9,850 of the series: instance 4,926.
        QTest::newRow("every other day, its last one")
            << "FREQ=DAILY;INTERVAL=2;COUNT=4927" << QDate(2026, 12, 20)
            << QStringList{"12-20", "12-22"};
        // 3,000 instances at two a week last about 1,500 weeks, into 2028, so the week of Monday 2
        // March 2026 still has its Monday and Thursday.
        QTest::newRow("twice a week, 3,000 from 2000")
            << "FREQ=WEEKLY;BYDAY=MO,TH;COUNT=3000" << march << QStringList{"03-02", "03-05"};
    }
    void longCountedSeries()
    {
        QFETCH(QString, rule);
        QFETCH(QDate, windowStart);
        QFETCH(QStringList, listed);
        const QByteArray text =
            ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\n"
             "UID:long\r\nDTSTAMP:20000101T000000Z\r\nSUMMARY:Pills\r\n"
             "DTSTART;TZID=Europe/Berlin:20000101T080000\r\n"
             "DTEND;TZID=Europe/Berlin:20000101T081500\r\nRRULE:" +
             rule + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                .toUtf8();
        const QDateTime from(windowStart, QTime(0, 0));
        QStringList found;
        // Parses the text from memory; no file is involved.
        for (const CalendarEvent& e : ICalFiles::eventsIn(text, QStringLiteral("c"), from,
                                                          from.addDays(7))) {
            // The series begins in winter, while the May window lies in summer time: the wall
            // clock has to stay at 08:00 in both.
            QCOMPARE(e.start.toLocalTime().time(), QTime(8, 0));
            found.append(e.start.toLocalTime().toString(QStringLiteral("MM-dd")));
        }
        QCOMPARE(found, listed);
    }

    // A file of many long counted series costs a bounded walk: the first ones are listed, the
    // rest are given up rather than walked for minutes.
    void oneFileWalksABoundedNumberOfSteps()
    {
        // Each of the 40 daily series is still running in March 2026, so without a limit all would
        // be listed. Counting from 2000 takes roughly 9,500 steps per series to get there, some
        // 380,000 for the file.
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n";
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("BEGIN:VEVENT\r\nUID:e%1\r\nDTSTAMP:20000101T000000Z\r\n"
                                   "DTSTART:20000101T080000Z\r\nDTEND:20000101T081500Z\r\n"
                                   "RRULE:FREQ=DAILY;COUNT=10000\r\nEND:VEVENT\r\n")
                        .arg(i)
                        .toUtf8();
        text += "END:VCALENDAR\r\n";
        const QDateTime from(QDate(2026, 3, 2), QTime(0, 0));
        // A set of uids counts the series that were reached, however many instances each one adds.
        QSet<QString> listed;
        for (const CalendarEvent& e : ICalFiles::eventsIn(text, QStringLiteral("c"), from,
                                                          from.addDays(1)))
            listed.insert(e.uid);
        // The lower bound shows that the limit leaves room for several long series, the upper one
        // that it does take effect. The exact cut-off is left open.
        QVERIFY(listed.size() >= 10);
        QVERIFY(listed.size() < 40);
    }

    void followsChangesThroughInotify()
    {
        m_store->setRoot(root());
        CalendarService calendar(*m_store, [this] { return m_now; });
        calendar.start(3);
        QVERIFY(readFinished(calendar));
        const qsizetype before = calendar.events().size();
        QVERIFY(before > 0);
        QSignalSpy changed(&calendar, &CalendarService::eventsChanged);
        // 11:00 to 12:00 today lies inside the window, so the list must grow by exactly one.
        writeEvent(root() + QStringLiteral("/personal/new.ics"), QStringLiteral("added"),
                   m_now.addSecs(3600), m_now.addSecs(7200));
        QTRY_COMPARE_WITH_TIMEOUT(calendar.events().size(), before + 1, 10000);
        QVERIFY(QFile::remove(root() + QStringLiteral("/personal/new.ics")));
        QTRY_COMPARE_WITH_TIMEOUT(calendar.events().size(), before, 10000);
        // A new calendar folder is picked up and watched too.
        QDir(root()).mkdir(QStringLiteral("shared"));
        // Runs the event loop so that the service can notice the new folder before a file is
        // written into it.
        QTest::qWait(300);
        // `before` is the right baseline again, because new.ics has been removed.
        writeEvent(root() + QStringLiteral("/shared/x.ics"), QStringLiteral("shared"),
                   m_now.addSecs(60), m_now.addSecs(120));
        QTRY_COMPARE_WITH_TIMEOUT(calendar.events().size(), before + 1, 10000);
    }

    // A sync tool writes a burst of files, a little apart: the calendar reads them once, after
    // the burst, not once per file.
    void aBurstOfChangesIsOneReload()
    {
        m_store->setRoot(root());
        CalendarService calendar(*m_store, [this] { return m_now; });
        calendar.start(3);
        QVERIFY(readFinished(calendar));
        const qsizetype before = calendar.events().size();
        QSignalSpy reloaded(&calendar, &CalendarService::reloaded);
        // Eight files 200 ms apart take about 1.6 seconds. The events start between 11:00 and
        // 11:07, so all of them fall in the window.
        constexpr int files = 8;
        for (int i = 0; i < files; ++i) {
            writeEvent(root() + QStringLiteral("/personal/burst-%1.ics").arg(i),
                       QStringLiteral("burst %1").arg(i), m_now.addSecs(3600 + i * 60),
                       m_now.addSecs(7200));
            // The event loop runs during each pause, so a service that read at once on a change
            // would reload several times here.
            QTest::qWait(200); // the pace of a sync tool fetching one item after another
        }
        // Waits for a signal still to come: a reload that had already happened during the burst
        // would not satisfy it.
        QVERIFY(reloaded.wait(10000));
        QCOMPARE(reloaded.size(), 1);
        QCOMPARE(calendar.events().size(), before + files); // the one read saw the whole burst
        // The next change is the next read: none was left over from the burst.
        writeEvent(root() + QStringLiteral("/personal/after.ics"), QStringLiteral("after"),
                   m_now.addSecs(600), m_now.addSecs(900));
        QTRY_COMPARE_WITH_TIMEOUT(calendar.events().size(), before + files + 1, 10000);
        // One read for the burst and one for the later file.
        QCOMPARE(reloaded.size(), 2);
    }

    void corruptFilesAreSkipped()
    {
        // The fixture tree holds random bytes, a truncated file and impossible dates.
        m_store->setRoot(root());
        CalendarService calendar(*m_store, [this] { return m_now; });
        // 60 days is the largest window the service accepts, so as many fixture events as possible
        // are looked at.
        calendar.start(60);
        QVERIFY(readFinished(calendar));
        QVERIFY(!calendar.events().isEmpty());
        // Whatever survives from damaged files must still have a valid start and an end that is
        // not before it.
        for (const CalendarEvent& e : calendar.events())
            QVERIFY(e.start.isValid() && e.end >= e.start);
        QFile garbage(root() + QStringLiteral("/personal/huge.ics"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // One instance per second since 2000 with neither COUNT nor UNTIL: unbounded, a 60-day
        // window alone would hold 60 * 86,400, about 5.2 million.
        garbage.write(QByteArray(
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nRRULE:FREQ=SECONDLY\r\nDTSTART:20000101T000000Z\r\n"
            "UID:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        // Closing flushes the buffer, so the reload finds the whole file.
        garbage.close();
        QSignalSpy reloaded(&calendar, &CalendarService::reloaded);
        calendar.reload(); // a rule that would never end is bounded
        QVERIFY(readFinished(calendar));
        QCOMPARE(reloaded.size(), 1);
        // A generous upper bound, not the exact limit.
        QVERIFY(calendar.events().size() < 20000);
    }

    void remindersOrder()
    {
        m_store->setRoot(root());
        RemindersService reminders(*m_store, [this] { return m_now; });
        QVERIFY(reminders.authorized());
        reminders.start();
        const QList<ReminderItem> items = waitForItems(reminders);
        QStringList titles;
        for (const ReminderItem& item : items)
            titles.append(item.title);
        // Tasks with a due date come first, the earliest leading. "Alpha milk" and "Buy milk" are
        // both due on the 17th and go by title; "Apple" and "Zebra" have no date and come last.
        QCOMPARE(titles, QStringList({QStringLiteral("Call back"), QStringLiteral("Alpha milk"),
                                      QStringLiteral("Buy milk"), QStringLiteral("Apple"),
                                      QStringLiteral("Zebra")}));
        QCOMPARE(items.at(1).due, std::optional(berlin(2026, 12, 17)));
    }

    void sortOrder_data()
    {
        QTest::addColumn<QStringList>("titles");
        // Days after 16 December 2026; -1 stands for no due date.
        QTest::addColumn<QList<int>>("dueDays");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("today before tomorrow")
            << QStringList{QStringLiteral("b"), QStringLiteral("a")} << QList<int>{1, 0}
            << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("no due date last, by title")
            << QStringList{QStringLiteral("z"), QStringLiteral("y"), QStringLiteral("x")}
            << QList<int>{-1, 5, -1}
            << QStringList{QStringLiteral("y"), QStringLiteral("x"), QStringLiteral("z")};
        // Compared by character code, so "B" comes before "a" and an empty title before both.
        QTest::newRow("plain text comparison, capitals first")
            << QStringList{QStringLiteral("apple"), QStringLiteral("Banana"), QString()}
            << QList<int>{-1, -1, -1}
            << QStringList{QString(), QStringLiteral("Banana"), QStringLiteral("apple")};
    }

    void sortOrder()
    {
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, dueDays);
        QFETCH(QStringList, expected);
        QList<ReminderItem> items;
        for (int i = 0; i < titles.size(); ++i) {
            ReminderItem item;
            item.title = titles.at(i);
            if (dueDays.at(i) >= 0)
                item.due = berlin(2026, 12, 16).addDays(dueDays.at(i));
            items.append(item);
        }
        // Sorts the list in place.
        ICalFiles::sortReminders(items);
        QStringList sorted;
        for (const ReminderItem& item : items)
            sorted.append(item.title);
        QCOMPARE(sorted, expected);
    }

    void completeKeepsEverythingElse()
    {
        m_store->setRoot(root());
        RemindersService reminders(*m_store, [this] { return m_now; });
        reminders.start();
        QList<ReminderItem> items = waitForItems(reminders);
        // The iterator points into `items`, so it must not be used once the next wait has replaced
        // that list.
        const auto milk = std::find_if(items.begin(), items.end(), [](const ReminderItem& i) {
            return i.uid == QStringLiteral("task-milk");
        });
        QVERIFY(milk != items.end());
        reminders.complete(*milk);
        items = waitForItems(reminders);
        // Five open tasks less the completed one.
        QCOMPARE(items.size(), 4);
        for (const ReminderItem& item : items)
            QVERIFY(item.uid != QStringLiteral("task-milk"));

        // Another reader sees the completed task with every other property intact.
        QProcess python;
        // Prints the properties that completing has to set, then those it has to leave alone: sort
        // order, priority, title, due day, alarm and categories. Needs the icalendar package for
        // the system's Python.
        python.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import icalendar,sys\n"
                 "cal=icalendar.Calendar.from_ical(open(sys.argv[1],'rb').read())\n"
                 "t=[c for c in cal.walk('VTODO')][0]\n"
                 "c=t['CATEGORIES']\nc=c if isinstance(c,list) else [c]\n"
                 "print(t['STATUS'], t['PERCENT-COMPLETE'], t['X-APPLE-SORT-ORDER'], t['PRIORITY'],"
                 " t['SUMMARY'], t.decoded('DUE'), t.decoded('COMPLETED').isoformat(),"
                 " len(t.walk('VALARM')), ','.join(x.to_ical().decode() for x in c))"),
             root() + QStringLiteral("/todo/milk.ics")});
        QVERIFY(python.waitForFinished(20000));
        // Checked before the output, so that a Python error shows up as itself and not as a
        // missing result.
        QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
        // The completion stamp is m_now in UTC: 10:00 in Berlin is 09:00.
        QCOMPARE(
            QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
            QStringLiteral(
                "COMPLETED 100 42 1 Buy milk 2026-12-17 2026-12-16T09:00:00+00:00 1 home,errands"));
    }

    // Completing a repeating task moves it on to its next occurrence for every reader of the
    // files; a series with nothing left is completed as a whole.
    void completingARepeatingTask_data()
    {
        QTest::addColumn<QString>("properties");
        QTest::addColumn<QString>("expected"); // status, start, due, rule, completion stamp
        // Start and due move on together by a week, keeping the hour between them, and a task
        // already in progress is open afresh.
        QTest::newRow("weekly, zoned start and due")
            << "DTSTART;TZID=Europe/Berlin:20261216T090000\r\n"
               "DUE;TZID=Europe/Berlin:20261216T100000\r\nRRULE:FREQ=WEEKLY\r\n"
               "PERCENT-COMPLETE:40\r\nSTATUS:IN-PROCESS\r\n"
            << "NEEDS-ACTION 2026-12-23T09:00:00+01:00 2026-12-23T10:00:00+01:00 FREQ=WEEKLY "
               "False False";
        // Summer time begins on 28 March 2027, so the offset changes from +01:00 to +02:00 while
        // 09:00 and 18:00 stay.
        QTest::newRow("into summer time, wall clock kept")
            << "DTSTART;TZID=Europe/Berlin:20270322T090000\r\n"
               "DUE;TZID=Europe/Berlin:20270322T180000\r\nRRULE:FREQ=WEEKLY\r\n"
            << "NEEDS-ACTION 2027-03-29T09:00:00+02:00 2027-03-29T18:00:00+02:00 FREQ=WEEKLY "
               "False False";
        // Without a start the series runs from the due day. 31 December moves to 31 January, still
        // a plain date, and no start is added.
        QTest::newRow("monthly, due day only")
            << "DUE;VALUE=DATE:20261231\r\nRRULE:FREQ=MONTHLY\r\n"
            << "NEEDS-ACTION - 2027-01-31 FREQ=MONTHLY False False";
        // The second instance becomes the new start, so COUNT drops from 3 to 2; left at 3, the
        // series would gain an occurrence with each completion.
        QTest::newRow("count shortened")
            << "DTSTART:20261216T090000Z\r\nDUE:20261216T093000Z\r\n"
               "RRULE:FREQ=DAILY;COUNT=3\r\n"
            << "NEEDS-ACTION 2026-12-17T09:00:00+00:00 2026-12-17T09:30:00+00:00 "
               "FREQ=DAILY;COUNT=2 False False";
        // The 17th is in EXDATE, so the next occurrence is the 18th.
        QTest::newRow("excluded day skipped")
            << "DTSTART;TZID=Europe/Berlin:20261216T090000\r\nRRULE:FREQ=DAILY\r\n"
               "EXDATE;TZID=Europe/Berlin:20261217T090000\r\n"
            << "NEEDS-ACTION 2026-12-18T09:00:00+01:00 - FREQ=DAILY False False";
        // Nothing follows the only instance: start and rule stay as they were, and the task gets
        // its completion stamp and 100 percent.
        QTest::newRow("last of its count")
            << "DTSTART:20261216T090000Z\r\nRRULE:FREQ=DAILY;COUNT=1\r\n"
            << "COMPLETED 2026-12-16T09:00:00+00:00 - FREQ=DAILY;COUNT=1 True True";
        // A week on would be 23 December, past the UNTIL of the 20th, so the series ends here.
        QTest::newRow("next one past its end")
            << "DUE:20261216T090000Z\r\nRRULE:FREQ=WEEKLY;UNTIL=20261220T000000Z\r\n"
            << "COMPLETED - 2026-12-16T09:00:00+00:00 FREQ=WEEKLY;UNTIL=20261220T000000Z True "
               "True";
    }
    void completingARepeatingTask()
    {
        QFETCH(QString, properties);
        QFETCH(QString, expected);
        QTemporaryDir bare;
        QVERIFY(QDir(bare.path()).mkpath(QStringLiteral("tasks")));
        const QString path = bare.filePath(QStringLiteral("tasks/water.ics"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VTODO\r\n"
                    "UID:water\r\nDTSTAMP:20261201T000000Z\r\nSUMMARY:Water the plants\r\n" +
                    properties + "END:VTODO\r\nEND:VCALENDAR\r\n")
                       .toUtf8());
        // The file has to be flushed and closed before the code under test reads and rewrites it.
        file.close();
        const QList<ReminderItem> before = ICalFiles::openTasks(bare.path());
        QCOMPARE(before.size(), 1);
        QVERIFY(ICalFiles::complete(bare.path(), before.first(), m_now));

        QProcess python;
        // Prints "-" for a missing date. The last two words tell whether there is a completion
        // stamp and whether the percentage is exactly 100.
        python.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import icalendar,sys\n"
                 "cal=icalendar.Calendar.from_ical(open(sys.argv[1],'rb').read())\n"
                 "t=[c for c in cal.walk('VTODO')][0]\n"
                 "d=lambda k: t.decoded(k).isoformat() if k in t else '-'\n"
                 "print(t['STATUS'], d('DTSTART'), d('DUE'), t['RRULE'].to_ical().decode(),"
                 " 'COMPLETED' in t, t.get('PERCENT-COMPLETE') == 100)"),
             path});
        QVERIFY(python.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), expected);

        // Our own reader agrees: the task is open again with its next due date, or gone.
        const QList<ReminderItem> after = ICalFiles::openTasks(bare.path());
        // The expected status also says whether the task should still be listed as open.
        const bool open = expected.startsWith(QLatin1String("NEEDS-ACTION"));
        QCOMPARE(after.size(), open ? 1 : 0);
        // Rows without a due date have nothing to compare. Where there was one, losing it fails as
        // well, since an empty optional is less than a set one.
        if (open && before.first().due)
            QVERIFY(after.first().due > before.first().due);
    }

    void addWritesAReadableTask()
    {
        m_store->setRoot(root());
        RemindersService reminders(*m_store, [this] { return m_now; });
        reminders.start();
        // Takes the first list out of the way, so that the next wait sees the one with the added
        // task.
        waitForItems(reminders);
        // A letter outside ASCII, plus a semicolon, comma and line break, which iCalendar text has
        // to escape; all must come back unchanged.
        const QString title = QStringLiteral("Ring Zoë; bring cake, candles\nand plates");
        reminders.add(title);
        const QList<ReminderItem> items = waitForItems(reminders);
        QCOMPARE(items.size(), 6);
        QCOMPARE(items.at(4).title,
                 title); // no due date: sorted by title between "Apple" and "Zebra"
        QVERIFY(items.at(4).file.startsWith(root() + QStringLiteral("/todo/")));

        QProcess python;
        // Writes UTF-8 bytes straight to the output, so the result depends neither on the locale
        // nor on an added newline and is compared untrimmed.
        python.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import icalendar,sys\n"
                            "cal=icalendar.Calendar.from_ical(open(sys.argv[1],'rb').read())\n"
                            "t=[c for c in cal.walk('VTODO')][0]\n"
                            "sys.stdout.buffer.write((str(t['SUMMARY'])+'|'+str(t['STATUS'])+'|'+"
                            "str(t['UID'])).encode())"),
             items.at(4).file});
        QVERIFY(python.waitForFinished(20000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()),
                 title + QStringLiteral("|NEEDS-ACTION|") + items.at(4).uid);
    }

    // Adding and completing read and write the files on a worker, never on the main thread;
    // what they wrote shows in the list that follows.
    void writesRunOnAWorker()
    {
        m_store->setRoot(root());
        RemindersService reminders(*m_store, [this] { return m_now; });
        QList<QThread*> threads;
        // The writes are recorded on another thread than the one that reads the list.
        std::mutex recording;
        const auto record = [&] {
            const std::lock_guard lock(recording);
            threads.append(QThread::currentThread());
        };
        // Replaces both writes with wrappers that note their thread and then do the real work, so
        // the lists that follow are still genuine. The wrappers hold references to locals, so the
        // test waits for each write's result before it ends.
        reminders.setWrites(
            {[&](const QString& r, const QString& title, const QDateTime& now) {
                 record();
                 return ICalFiles::add(r, title, now);
             },
             [&](const QString& r, const ReminderItem& item, const QDateTime& now) {
                 record();
                 return ICalFiles::complete(r, item, now);
             }});
        reminders.start();
        QCOMPARE(waitForItems(reminders).size(), 5);

        reminders.add(QStringLiteral("Call the plumber"));
        QList<ReminderItem> items = waitForItems(reminders);
        QCOMPARE(items.size(), 6);
        // Adding gives back no item, so the new task is looked up by its title.
        const auto plumber = std::find_if(items.begin(), items.end(), [](const ReminderItem& i) {
            return i.title == QStringLiteral("Call the plumber");
        });
        QVERIFY(plumber != items.end());
        reminders.complete(*plumber);
        items = waitForItems(reminders);
        QCOMPARE(items.size(), 5);

        const std::lock_guard lock(recording);
        // One add and one complete; reads are not recorded. The two may run on different threads,
        // as long as neither is the main one.
        QCOMPARE(threads.size(), 2);
        for (QThread* thread : std::as_const(threads)) {
            QVERIFY(thread != nullptr);
            QVERIFY(thread != QCoreApplication::instance()->thread());
        }
    }

    void addIntoAnEmptyRoot()
    {
        QTemporaryDir empty;
        // A root with no calendar folder still accepts a task, which ends up in a calendar called
        // "tasks".
        QVERIFY(ICalFiles::add(empty.path(), QStringLiteral("First"), m_now));
        const QList<ReminderItem> items = ICalFiles::openTasks(empty.path());
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().calendar, QStringLiteral("tasks"));
    }

    // The first file is a valid copy with the right uid, so its location is the only reason to
    // refuse it.
    void completeRefusesFilesOutsideTheRoot()
    {
        QTemporaryDir elsewhere;
        QVERIFY(QFile::copy(fixtures + QStringLiteral("/todo/apple.ics"),
                            elsewhere.filePath(QStringLiteral("a.ics"))));
        ReminderItem item;
        item.uid = QStringLiteral("task-apple");
        item.file = elsewhere.filePath(QStringLiteral("a.ics"));
        QVERIFY(!ICalFiles::complete(root(), item, m_now));
        // The path contains ".." but stays inside the root, so it must be accepted: turning down
        // each path with ".." would fail here.
        item.file = root() + QStringLiteral("/todo/../todo/apple.ics");
        QVERIFY(ICalFiles::complete(root(), item, m_now));
    }

    void withoutAccessTheListStays()
    {
        m_store->setRoot(root());
        RemindersService reminders(*m_store, [this] { return m_now; });
        reminders.start();
        const QList<ReminderItem> items = waitForItems(reminders);
        QSignalSpy authorized(&reminders, &RemindersService::authorizedChanged);
        // Pointing the store at a missing folder takes the access away. The signal is checked
        // without a wait, so it has to arrive during this call.
        m_store->setRoot(root() + QStringLiteral("/gone"));
        QCOMPARE(authorized.size(), 1);
        QVERIFY(!reminders.authorized());
        // The last known tasks stay in the list when access is lost.
        QCOMPARE(reminders.items(), items);
    }
};

// Written by hand because the environment must be set before the application object is created.
int main(int argc, char** argv)
{
    // Fixed zone and a private defaults file, before Qt reads either.
    qputenv("TZ", "Europe/Berlin");
    // Must outlive the tests, as the settings are kept in it; the folder is deleted when main()
    // returns.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QCoreApplication app(argc, argv);
    CalendarServiceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_calendarservice.moc"
