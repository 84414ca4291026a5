// The calendar widgets against the real vdir tools: an event made with khal shows in the agenda
// at its local time, and a task made with todoman (which writes its due in UTC) shows its due
// as the local clock reads it; completing it here reads back as done in todoman.
#include "CalendarService.h"
#include "CalendarStore.h"
#include "RemindersService.h"
#include "UserDefaults.h"
#include "agenda/AgendaRows.h"
#include "reminders/ReminderRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class PeerCalendars final : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Tomorrow, set once in initTestCase, so that 18:00 and 20:00 on it still lie ahead at
    // whatever hour the test runs.
    QDate m_day;

    /// Runs khal or todoman in the test's home; its standard output, or a failure.
    QString tool(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        // The child gets a copy of this process's environment with three paths replaced, so the TZ
        // set in main still reaches the tools.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral(".local/share")));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        // waitForFinished also returns false when the program could not be started, so a tool that
        // is not installed ends here too, as does a non-zero exit code.
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            // The QFAIL macro contains a bare return, which a function returning QString cannot
            // use, so qFail is called directly. It records the failure but does not leave the
            // calling slot, which goes on with the empty string.
            QTest::qFail(qPrintable(program + QStringLiteral(" failed: ") +
                                    QString::fromUtf8(process.readAllStandardError())),
                         __FILE__, __LINE__);
            return {};
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    void writeConfig(const QString& relative, const QByteArray& text)
    {
        const QString path = m_home.filePath(relative);
        // QFile::open does not create parent folders, so they are made first.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected times below are Berlin times. This stops the run early if the zone set in
        // main did not take hold.
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral(".calendars/home")));
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral(".local/share/tasks/home")));
        // The date and time formats have to match the arguments the tests pass, such as
        // "2026-12-17" and "18:00", because khal parses its command line with them.
        writeConfig(QStringLiteral(".config/khal/config"),
                    "[calendars]\n[[home]]\npath = ~/.calendars/home\ntype = calendar\n"
                    "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                    "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                    "longdatetimeformat = %Y-%m-%d %H:%M\n"
                    "default_timezone = Europe/Berlin\nlocal_timezone = Europe/Berlin\n");
        writeConfig(QStringLiteral(".config/todoman/config.py"),
                    "path = \"~/.local/share/tasks/*\"\ndate_format = \"%Y-%m-%d\"\n"
                    "time_format = \"%H:%M\"\ndefault_list = \"home\"\n");
        m_day = QDate::currentDate().addDays(1);
        UserDefaults::open()->remove(QLatin1String(CalendarStore::rootKey));
    }

    void agendaShowsAKhalEvent()
    {
        const QString day = m_day.toString(Qt::ISODate);
        tool(QStringLiteral("khal"),
             {"new", "-a", "home", day, "18:00", "19:00", "Peer event"});
        CalendarStore store;
        CalendarService service(store);
        service.requestAccess(m_home.filePath(QStringLiteral(".calendars")));
        // Three days, the same number given to AgendaRows::rows below; tomorrow's event lies
        // inside both.
        service.start(3);
        QTRY_COMPARE_WITH_TIMEOUT(service.events().size(), 1, 20000);
        const CalendarEvent event = service.events().first();
        QCOMPARE(event.title, QStringLiteral("Peer event"));
        // QDateTime compares moments in time, so an hour's error in reading the event's zone would
        // fail here.
        QCOMPARE(event.start.toLocalTime(), QDateTime(m_day, QTime(18, 0)));
        QCOMPARE(event.end.toLocalTime(), QDateTime(m_day, QTime(19, 0)));
        const QLocale german(QLocale::German, QLocale::Germany);
        const auto rows = AgendaRows::rows(service.events(), QDateTime::currentDateTime(), 3,
                                           german);
        QCOMPARE(rows.size(), 1);
        QVERIFY2(rows.first().detail.contains(QStringLiteral("18:00")),
                 qPrintable(rows.first().detail));
    }

    void remindersShowATodomanTaskInLocalTime()
    {
        const QString due = m_day.toString(Qt::ISODate) + QStringLiteral(" 20:00");
        tool(QStringLiteral("todoman"), {"new", "--due", due, "-l", "home", "Peer task"});
        // todoman writes the due in UTC: the case where the local clock must be shown.
        QDir tasks(m_home.filePath(QStringLiteral(".local/share/tasks/home")));
        const QStringList files = tasks.entryList({QStringLiteral("*.ics")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile file(tasks.filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Z\r\n"));

        CalendarStore store;
        RemindersService service(store);
        service.requestAccess(m_home.filePath(QStringLiteral(".local/share/tasks")));
        service.start();
        QTRY_COMPARE_WITH_TIMEOUT(service.items().size(), 1, 20000);
        const ReminderItem item = service.items().first();
        QCOMPARE(item.title, QStringLiteral("Peer task"));
        const QLocale german(QLocale::German, QLocale::Germany);
        // simplified() folds runs of white space, so only the text and its order count. For a task
        // due on 17 December the expected string is "17.12 20:00".
        QCOMPARE(ReminderRows::dueText(item, german).simplified(),
                 m_day.toString(QStringLiteral("dd.MM")) + QStringLiteral(" 20:00"));
        QVERIFY(!ReminderRows::isOverdue(item, QDateTime::currentDateTime()));

        service.complete(item);
        QTRY_VERIFY_WITH_TIMEOUT(service.items().isEmpty(), 20000);
        QVERIFY(tool(QStringLiteral("todoman"), {"list"}).trimmed().isEmpty());
        QVERIFY(tool(QStringLiteral("todoman"), {"list", "--status", "COMPLETED"})
                    .contains(QStringLiteral("Peer task")));
    }
};

int main(int argc, char** argv)
{
    // A fixed zone and a private defaults file, before Qt reads either.
    qputenv("TZ", "Europe/Berlin");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QCoreApplication app(argc, argv);
    PeerCalendars test;
    return QTest::qExec(&test, argc, argv);
}

#include "peer_calendars.moc"
