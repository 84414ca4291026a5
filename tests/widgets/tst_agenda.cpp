// The agenda from real iCalendar files: the rows' titles and day lines, the days limit counted
// in whole local days, the 30-row cap, calendar colours from the folders' "color" files, and
// the view over a real calendar service (its access prompt, then the events).
#include "CalendarService.h"
#include "FolderDialogPick.h"
#include "CalendarStore.h"
#include "ICalFiles.h"
#include "Ticker.h"
#include "TimeTestModel.h"
#include "UserDefaults.h"
#include "agenda/AgendaRows.h"
#include "agenda/AgendaView.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Tests the agenda layer by layer: reading calendar files, turning events into rows, and finally
// the view on top of a running service. Every test starts with a fresh folder copied from the test
// data and no saved calendar root, so it may change files freely. The tests of rows and day limits
// pass in a fixed moment built by this helper, while the two view tests follow the real clock and
// write their events relative to it. All of them rely on the time zone that main sets before Qt
// starts.
QDateTime berlin(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi)); // the test runs with TZ=Europe/Berlin
}

// Keeps each file's path relative to the source. Folders are made only for the files in them, so
// an empty folder is not carried over.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite. When init() copies two trees into one folder, a file
        // from the first wins over one of the same path in the second.
        QFile::copy(source, target);
    }
}

// 10:00 in Berlin on 16 December 2026 becomes 20261216T090000Z. Milliseconds are dropped, so a
// moment read back from a file can be up to a second earlier than the one written.
QString utc(const QDateTime& moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// The UID is the file's base name, so events in one folder need different file names to stay
// distinct. The folder must exist already, and the title goes in unescaped, so it must hold no
// commas or semicolons.
void writeEvent(const QString& path, const QString& title, const QDateTime& start,
                const QDateTime& end)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n"
                              "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\n"
                              "DTSTART:%2\r\nDTEND:%3\r\nSUMMARY:%4\r\nEND:VEVENT\r\n"
                              "END:VCALENDAR\r\n")
                   .arg(QFileInfo(path).baseName(), utc(start), utc(end), title)
                   .toUtf8());
}

// Flattens rows to "title | detail" strings, so that a failing QCOMPARE prints the first entry
// that differs.
QStringList describe(const QList<AgendaRows::Row>& rows)
{
    QStringList out;
    for (const AgendaRows::Row& row : rows)
        out << row.title + QStringLiteral(" | ") + row.detail;
    return out;
}

} // namespace

class TestAgenda final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // files left by another.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        copyTree(QStringLiteral(TESSALY_SOURCE_DIR "/tests/services/data/calendar/home"),
                 m_root->path());
        copyTree(QStringLiteral(TESSALY_TEST_DATA "/agenda/home"), m_root->path());
        UserDefaults::open()->remove(QLatin1String(CalendarStore::rootKey));
    }

    void rows_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("expected");
        // The standup ended at 09:45, before the test's "now" of 10:00, and is still expected: the
        // current day is listed whole, with its all-day event first.
        const QStringList today{
            "Visiting grandparents | Today · All day",
            "Standup | Today · 09:30 – 09:45",
            "Event | Today · 16:30 – 17:00",
        };
        QTest::newRow("one day: only today") << 1 << today;
        // Three days are today and the two after it. The third goes by its weekday name, since
        // only the first two have words of their own.
        QTest::newRow("three days")
            << 3
            << today + QStringList{"Ann's birthday | Tomorrow · All day",
                                   "Standup | Tomorrow · 09:30 – 09:45",
                                   "Flight, seat 12A | Tomorrow · 14:00 – 17:00",
                                   "Standup | Friday · 09:30 – 09:45",
                                   "One to one (moved) | Friday · 15:00 – 15:30"};
    }

    // Wednesday 16 December 2026, 10:00 in Berlin.
    void rows()
    {
        QFETCH(int, days);
        QFETCH(QStringList, expected);
        const QDateTime now = berlin(2026, 12, 16, 10, 0);
        // The window decides which events are read from the files. The same now and days go to
        // rows() below, so both steps work on the same stretch of time.
        const auto [from, to] = CalendarService::window(now, days);
        const QList<CalendarEvent> events = ICalFiles::events(m_root->path(), from, to);
        const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
        QCOMPARE(describe(AgendaRows::rows(events, now, days, gb)), expected);
    }

    void shortTimes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("C locale drops its seconds") << "C"
                                                    << "09:30";
        QTest::newRow("British") << "en_GB"
                                 << "09:30";
        QTest::newRow("German") << "de_DE"
                                << "09:30";
    }

    void shortTimes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        // The 15 seconds are there to be dropped; a format that kept them would give 09:30:15.
        QCOMPARE(AgendaRows::shortTime(QTime(9, 30, 15), QLocale(locale)), text);
    }

    void atMostThirty()
    {
        // An empty folder in place of m_root, whose copied events would add to the forty.
        QTemporaryDir bare;
        QDir(bare.path()).mkdir(QStringLiteral("busy"));
        const QDateTime now = berlin(2026, 12, 16, 8, 0);
        // One event every ten minutes, five minutes long: slot 0 runs 08:10 to 08:15 and slot 39
        // runs 14:40 to 14:45, so all forty fall on the one day asked for.
        for (int i = 0; i < 40; ++i)
            writeEvent(
                bare.filePath(QStringLiteral("busy/e%1.ics").arg(i, 2, 10, QLatin1Char('0'))),
                QStringLiteral("Slot %1").arg(i), now.addSecs(600 + i * 600),
                now.addSecs(900 + i * 600));
        const auto [from, to] = CalendarService::window(now, 1);
        const QList<CalendarEvent> events = ICalFiles::events(bare.path(), from, to);
        // Shows that reading the files returns all forty, so the limit checked next comes from
        // rows().
        QCOMPARE(events.size(), 40);
        const QList<AgendaRows::Row> rows = AgendaRows::rows(events, now, 1, QLocale());
        QCOMPARE(rows.size(), 30);
        QCOMPARE(rows.first().title, QStringLiteral("Slot 0"));
        // The cap keeps the earliest thirty, in order of start.
        QCOMPARE(rows.last().title, QStringLiteral("Slot 29"));
    }

    void dayLimitIsWholeDaysAcrossDst()
    {
        // 28 March 2026 10:00; the next day has 23 hours. Two days reach to midnight of the
        // 30th, not to 48 hours ahead (which would be 11:00 on the 30th).
        const QDateTime now = berlin(2026, 3, 28, 10, 0);
        CalendarEvent before{
            "a", "c", "late", {}, berlin(2026, 3, 29, 23, 30), berlin(2026, 3, 29, 23, 45), false};
        // Only 37.5 hours after "now", because of the skipped hour, and so inside a plain 48-hour
        // limit. It has to be dropped since it falls on the third calendar day.
        CalendarEvent after{
            "b", "c", "early", {}, berlin(2026, 3, 30, 0, 30), berlin(2026, 3, 30, 1, 0), false};
        const QList<CalendarEvent> kept = AgendaRows::upcoming({before, after}, now, 2);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().title, QStringLiteral("late"));
    }

    void colours()
    {
        // QColor::name() writes lower-case hex digits, whatever the case in the colour file.
        QCOMPARE(AgendaRows::calendarColour(m_root->path(), QStringLiteral("work")).name(),
                 QStringLiteral("#ff9f0a"));
        // An unreadable colour file, a missing folder and a name with a slash all fall back to
        // the steady colour of the name.
        for (const QString& name :
             {QStringLiteral("family"), QStringLiteral("nowhere"), QStringLiteral("../work")}) {
            QCOMPARE(AgendaRows::calendarColour(m_root->path(), name),
                     AgendaRows::fallbackColour(name));
        }
        // Two invalid colours compare equal, so without this check the loop above would pass even
        // if no fallback colour were produced.
        QVERIFY(AgendaRows::fallbackColour(QStringLiteral("family")).isValid());
        // A FIFO named "color" is not opened (it would block).
        QDir(m_root->path()).mkdir(QStringLiteral("fifo"));
        // mkfifo is a plain system call and needs the path in the file system's own encoding.
        const QByteArray fifo = QFile::encodeName(m_root->filePath(QStringLiteral("fifo/color")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // Opening a FIFO for reading waits for a writer, and there is none. If the kind of file
        // were no longer checked, this test would hang instead of failing.
        QCOMPARE(AgendaRows::calendarColour(m_root->path(), QStringLiteral("fifo")),
                 AgendaRows::fallbackColour(QStringLiteral("fifo")));
    }

    // The view over a real service: the prompt without access, then the files' events.
    void viewOverTheService()
    {
        QTemporaryDir root;
        QDir(root.path()).mkdir(QStringLiteral("home"));
        const QDateTime now = QDateTime::currentDateTime();
        // Starts in two minutes. Should that already be past midnight, the event is still within
        // the view's two days.
        writeEvent(root.filePath(QStringLiteral("home/soon.ics")), QStringLiteral("Soon"),
                   now.addSecs(120), now.addSecs(600));
        // A week away, so outside the view's two days and the service's three, but inside the nine
        // days set later.
        writeEvent(root.filePath(QStringLiteral("home/later.ics")), QStringLiteral("Next week"),
                   now.addDays(7), now.addDays(7).addSecs(600));
        CalendarStore store;
        CalendarService service(store);
        Ticker ticker;
        ticker.setPaused(true);
        auto model = timeTestModel(WidgetKind::agenda, {{"days", 2}});
        AgendaView view(model, Qt::blue, service, ticker, nullptr);
        view.resize(252, 192);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(service.days(), 3); // started with its 2 days; the service keeps its 3
        // The button's rectangle is empty while no prompt is shown, so a non-empty one means the
        // view is asking for access.
        QTRY_VERIFY(!view.accessButton().isEmpty());
        QVERIFY(view.rows().isEmpty());

        service.requestAccess(root.path());
        QTRY_COMPARE_WITH_TIMEOUT(view.rows().size(), 1, 10000);
        QCOMPARE(view.rows().first().title, QStringLiteral("Soon"));
        QTRY_VERIFY(view.accessButton().isEmpty());
        // More days: the service lists further and the week-away event appears.
        model->setNumber(QStringLiteral("days"), 9);
        // Nine days are today and the eight after it, which takes in the event seven days ahead.
        // The service has to fetch a longer stretch first, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(view.rows().size(), 2, 10000);
        QCOMPARE(service.days(), 9);
    }

    // The access prompt's folder chooser lists dot-folders, where calendar tools keep theirs.
    void chooserShowsHiddenFolders()
    {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".calendars/home")));
        const QDateTime now = QDateTime::currentDateTime();
        writeEvent(home.filePath(QStringLiteral(".calendars/home/soon.ics")),
                   QStringLiteral("Soon"), now.addSecs(120), now.addSecs(600));
        const QByteArray savedHome = qgetenv("HOME");
        // Points the home folder at the temporary one, so that the folder dialog lists .calendars
        // from there and not from the real home.
        qputenv("HOME", QFile::encodeName(home.path()));
        CalendarStore store;
        CalendarService service(store);
        Ticker ticker;
        ticker.setPaused(true);
        AgendaView view(timeTestModel(WidgetKind::agenda, {{"days", 2}}), Qt::blue, service,
                        ticker, nullptr);
        view.resize(252, 192);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(!view.accessButton().isEmpty());
        // Set up before the click, because the answer is checked as soon as mouseClick returns;
        // the dialog has to be found and answered while the click is still being handled.
        const auto pick = pickInNextFolderDialog(QStringLiteral(".calendars"));
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.accessButton().center().toPoint());
        // Put back ahead of the checks that follow, since a failing QVERIFY returns from the
        // function at once.
        qputenv("HOME", savedHome);
        QVERIFY(pick->answered);
        QVERIFY2(pick->listed.contains(QStringLiteral(".calendars")),
                 qPrintable(pick->listed.join(u", ")));
        // The chosen folder itself becomes the root. Its subfolder "home" is then a calendar,
        // which the single row below confirms.
        QCOMPARE(store.root(), home.filePath(QStringLiteral(".calendars")));
        QTRY_COMPARE_WITH_TIMEOUT(view.rows().size(), 1, 10000);
    }
};

int main(int argc, char** argv)
{
    // Fixed zone and a private defaults file, before Qt reads either.
    qputenv("TZ", "Europe/Berlin");
    // Declared before the application, so it is removed only after the application and the test
    // are gone. init() removes the saved root from the settings, and this folder keeps that away
    // from the user's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    TestAgenda test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_agenda.moc"
