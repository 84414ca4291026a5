// The reminders widget over real task files in a temporary folder: list, complete, add.
#include "CalendarStore.h"
#include "FolderDialogPick.h"
#include "RemindersService.h"
#include "UserDefaults.h"
#include "reminders/ReminderRows.h"
#include "reminders/RemindersView.h"
#include "script/PillButton.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {

// `due`: the DUE property after its name, parameters included (";VALUE=DATE:20261217").
void writeTask(const QString& path, const QString& uid, const QString& title,
               const QString& due = {})
{
    // Each calendar is a folder below the root, and its name comes back as the item's `calendar`,
    // so writing a task to a new path also creates its calendar.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // On failure this returns from the helper alone: the failure is recorded, but the calling test
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Both values are filled in by one arg() call, so a "%2" inside the uid would not be replaced
    // in turn. The title is written as given, without iCalendar escaping, so callers pass text
    // that needs none.
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:%1\r\nDTSTAMP:20261201T000000Z\r\n"
                                  "SUMMARY:%2\r\n")
                       .arg(uid, title);
    // The caller supplies the colon too: ":20261217T090000Z" becomes "DUE:20261217T090000Z".
    // Without a due the property is left out altogether, which makes an undated task.
    if (!due.isEmpty())
        text += QStringLiteral("DUE%1\r\n").arg(due);
    text += QStringLiteral("END:VTODO\r\nEND:VCALENDAR\r\n");
    file.write(text.toUtf8());
}

// A file that can't be opened reads as an empty string.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Sorted because the iterator promises no order, and the add test compares the lists from before
// and after.
QStringList taskFiles(const QString& root)
{
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

// Keeps the service's own order, which the tests check as well: by due time, with undated tasks
// last.
QStringList titles(const RemindersService& service)
{
    QStringList out;
    for (const ReminderItem& item : service.items())
        out.append(item.title);
    return out;
}

} // namespace

// QTest calls init() and cleanup() around every test function and every data row, so each starts
// with three fresh task files, no chosen root and a new store and service. Most tests then set the
// root, start the service directly or by showing a view, and wait for the items to arrive.
class TestRemindersWidget : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<CalendarStore> m_calendars;
    // Built on the calendar store above, so it is declared after it and is destroyed first.
    // cleanup() keeps the same order.
    std::unique_ptr<RemindersService> m_service;

    WidgetModelPtr make()
    {
        WidgetItem item;
        item.kind = WidgetKind::reminders;
        item.frame = {0, 0, 260, 240};
        return std::make_shared<WidgetModel>(item);
    }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        const QString root = m_root->path();
        // Three tasks with a known order: the one due in 2020 comes first, then the milk, then the
        // report without a due. Tests refer to them by position, so a task added here shifts the
        // row numbers.
        writeTask(root + "/errands/milk.ics", "milk", "Buy milk", ":20261217T090000Z");
        writeTask(root + "/errands/overdue.ics", "late", "Pay the \"bill\"", ":20200101T090000Z");
        writeTask(root + "/work/report.ics", "report", "Write report");
        QFile colour(root + "/errands/color");
        QVERIFY(colour.open(QIODevice::WriteOnly));
        // Red, green, blue and alpha in hex with a line end after them: ff, 95 and 00 are the 255,
        // 149 and 0 expected in the colour test.
        colour.write("#ff9500ff\n");
        colour.close();
        // The chosen root is kept in the user defaults and would carry over from the test before.
        // It is removed before the store is built, so that the store starts without access.
        UserDefaults::open()->remove(QLatin1String(CalendarStore::rootKey));
        m_calendars = std::make_unique<CalendarStore>();
        m_service = std::make_unique<RemindersService>(*m_calendars);
    }
    void cleanup()
    {
        m_service.reset();
        m_calendars.reset();
    }

    void withoutAccessAsksForTheFolder()
    {
        RemindersView view(make(), *m_service);
        view.resize(260, 240);
        // Stands in for the folder dialog, so the click gets its answer at once and nothing waits
        // for a user.
        view.setFolderChooser([this] { return m_root->path(); });
        view.show();
        QVERIFY(view.allowButton()->isVisible());
        QVERIFY(!view.field()->isVisible());
        QTest::mouseClick(view.allowButton(), Qt::LeftButton);
        QVERIFY(m_service->authorized());
        // Access is granted by the time the click returns, but the tasks are read later, hence a
        // wait here and a plain check above.
        QTRY_COMPARE_WITH_TIMEOUT(titles(*m_service),
                                  (QStringList{"Pay the \"bill\"", "Buy milk", "Write report"}),
                                  10000);
        QVERIFY(!view.allowButton()->isVisible());
        QVERIFY(view.field()->isVisible());
    }

    // The access button's folder chooser lists dot-folders, where task tools keep theirs.
    void chooserShowsHiddenFolders()
    {
        writeTask(m_root->path() + "/.tasks/home/hidden.ics", "hidden", "Hidden task");
        const QByteArray savedHome = qgetenv("HOME");
        // Makes the temporary folder the home folder while the dialog is open, so that ".tasks" is
        // among the folders listed there.
        qputenv("HOME", QFile::encodeName(m_root->path()));
        RemindersView view(make(), *m_service);
        view.resize(260, 240);
        view.show();
        QVERIFY(view.allowButton()->isVisible());
        // Set up before the click, since the dialog has to be answered while the click is still
        // being handled.
        const auto pick = pickInNextFolderDialog(QStringLiteral(".tasks"));
        QTest::mouseClick(view.allowButton(), Qt::LeftButton);
        // Put back before the first check, because a failing QVERIFY leaves the function at once
        // and later tests would run with the wrong home folder.
        qputenv("HOME", savedHome);
        QVERIFY(pick->answered);
        QVERIFY2(pick->listed.contains(QStringLiteral(".tasks")),
                 qPrintable(pick->listed.join(u", ")));
        // The chosen folder becomes the root itself, so the three tasks beside it are out of reach
        // and the hidden one stands alone.
        QTRY_COMPARE_WITH_TIMEOUT(titles(*m_service), QStringList{"Hidden task"}, 10000);
    }

    void circleCompletesItsTaskInItsFile()
    {
        m_calendars->setRoot(m_root->path());
        RemindersView view(make(), *m_service);
        view.resize(260, 240);
        view.show(); // coming on screen starts the service
        QTRY_COMPARE_WITH_TIMEOUT(m_service->items().size(), 3, 10000);
        // circleRect() takes the same index as items(), so this pins down which task the clicks
        // below are aimed at.
        QCOMPARE(m_service->items().at(1).title, QStringLiteral("Buy milk"));

        // A click beside the circle does nothing.
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          view.circleRect(1).center().toPoint() + QPoint(120, 0));
        QCOMPARE(m_service->items().size(), 3);

        QTest::mouseClick(&view, Qt::LeftButton, {}, view.circleRect(1).center().toPoint());
        // A completed task leaves the list, and the other two keep their order. The file is read
        // after that, when the change has been written.
        QTRY_COMPARE_WITH_TIMEOUT(titles(*m_service),
                                  (QStringList{"Pay the \"bill\"", "Write report"}), 10000);
        QVERIFY(readAll(m_root->path() + "/errands/milk.ics").contains("STATUS:COMPLETED"));
        QVERIFY(!readAll(m_root->path() + "/work/report.ics").contains("COMPLETED"));
    }

    void fieldAddsTrimmedTitlesOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("added"); // empty: nothing
        QTest::newRow("padded") << "   Call mum  "
                                << "Call mum";
        QTest::newRow("spaces only") << "   "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("quotes and semicolons") << "Fix \"it\"; now, really"
                                               << "Fix \"it\"; now, really";
    }
    // Types into the field and presses Return. A title that is blank once trimmed leaves the
    // field, the files and the list as they were; any other clears the field and adds exactly one
    // file. The new title is looked up in the service's items, so quotes and semicolons have to
    // survive being written and read back.
    void fieldAddsTrimmedTitlesOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, added);
        m_calendars->setRoot(m_root->path());
        RemindersView view(make(), *m_service);
        view.resize(260, 240);
        view.show();
        QTRY_COMPARE_WITH_TIMEOUT(m_service->items().size(), 3, 10000);
        const QStringList before = taskFiles(m_root->path());

        QTest::keyClicks(view.field(), typed);
        QTest::keyClick(view.field(), Qt::Key_Return);
        if (added.isEmpty()) {
            QCOMPARE(view.field()->text(), typed); // nothing taken
            // Adding writes its file at once, so none written now means none added.
            QCOMPARE(taskFiles(m_root->path()), before);
            QCOMPARE(m_service->items().size(), 3);
            return;
        }
        QCOMPARE(view.field()->text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(titles(*m_service).contains(added), 10000);
        QCOMPARE(taskFiles(m_root->path()).size(), before.size() + 1);
    }

    void listColourComesFromTheCalendarFolder()
    {
        m_calendars->setRoot(m_root->path());
        // No view here: the service is started by hand, which showing a view does in other tests.
        m_service->start();
        QTRY_COMPARE_WITH_TIMEOUT(m_service->items().size(), 3, 10000);
        for (const ReminderItem& item : m_service->items()) {
            const QColor expected = item.calendar == QStringLiteral("errands")
                                        ? QColor(255, 149, 0)
                                        : ReminderRows::defaultColour();
            QCOMPARE(ReminderRows::listColour(item), expected);
        }
        // A colour file that is a FIFO is never opened for reading.
        QVERIFY(::mkfifo(QFile::encodeName(m_root->path() + "/work/color").constData(), 0600) == 0);
        QCOMPARE(ReminderRows::listColour(m_service->items().last()),
                 ReminderRows::defaultColour());
    }

    void dueDatesLeaveOutTheYear_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QDateTime due(QDate(2026, 12, 17), QTime(9, 5));
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                               << "12/17 9:05 AM";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "17.12 09:05";
        QTest::newRow("C, whose short time has seconds") << QLocale::c() << "17 Dec 09:05";
        // Here the year comes first, so the separator to drop is the one after it; in the US and
        // German forms it is the one before.
        QTest::newRow("sv_SE") << QLocale(QLocale::Swedish, QLocale::Sweden) << "12-17 09:05";
    }
    void dueDatesLeaveOutTheYear()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        const QString shown =
            ReminderRows::dueText(QDateTime(QDate(2026, 12, 17), QTime(9, 5)), locale);
        // Locale data may put a narrow no-break space before "AM". simplified() turns any such
        // white space into a plain space, so the expected texts can be typed normally.
        QCOMPARE(shown.simplified(), text);
    }

    // Dues in UTC or another zone show as the local clock reads them (the test runs in
    // Berlin); a due day shows as the date alone and is overdue only once that day has ended.
    void dueShowsLocalTime_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("overdue");
        const QDateTime evening(QDate(2026, 12, 17), QTime(19, 30));
        // Berlin is one hour ahead of UTC in December, so 19:00 UTC is 20:00 there, half an hour
        // after `evening`. The next row moves the clock to 20:30, past the due time.
        QTest::newRow("UTC") << ":20261217T190000Z" << evening << "17.12 20:00" << false;
        QTest::newRow("UTC, passed") << ":20261217T190000Z" << evening.addSecs(3600)
                                     << "17.12 20:00" << true;
        // 23:30 UTC is already 00:30 on the 18th in Berlin, so the date has to be converted along
        // with the time.
        QTest::newRow("UTC, the next local day") << ":20261217T233000Z" << evening
                                                 << "18.12 00:30" << false;
        // New York is five hours behind UTC in December: 14:00 there is 19:00 UTC and 20:00 in
        // Berlin.
        QTest::newRow("other zone") << ";TZID=America/New_York:20261217T140000" << evening
                                    << "17.12 20:00" << false;
        // A due day lasts to its end, so one minute before midnight it is not overdue; the row
        // below looks two minutes later and it is.
        QTest::newRow("day, late that day") << ";VALUE=DATE:20261217"
                                            << QDateTime(QDate(2026, 12, 17), QTime(23, 59))
                                            << "17.12" << false;
        QTest::newRow("day, the day after") << ";VALUE=DATE:20261217"
                                            << QDateTime(QDate(2026, 12, 18), QTime(0, 1))
                                            << "17.12" << true;
    }

    void dueShowsLocalTime()
    {
        QFETCH(QString, due);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QFETCH(bool, overdue);
        // The expected texts hold for this zone alone, so a wrong setup is reported here and not
        // as a puzzling time.
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
        writeTask(m_root->path() + "/work/due.ics", "due", "Due", due);
        m_calendars->setRoot(m_root->path());
        m_service->start();
        // Looks the task up by its uid, because the three tasks from init() are listed too. It
        // returns a copy, which stays valid if the service replaces its list.
        const auto found = [&]() -> std::optional<ReminderItem> {
            for (const ReminderItem& item : m_service->items()) {
                if (item.uid == QLatin1String("due"))
                    return item;
            }
            return std::nullopt;
        };
        QTRY_VERIFY(found().has_value());
        const ReminderItem item = *found();
        const QLocale german(QLocale::German, QLocale::Germany);
        QCOMPARE(ReminderRows::dueText(item, german).simplified(), text);
        // The current time is passed in, so the outcome doesn't depend on the day the test is run.
        QCOMPARE(ReminderRows::isOverdue(item, now), overdue);
    }
};

// Written out in place of QTEST_MAIN because the time zone has to be set before any Qt code looks
// at it.
int main(int argc, char** argv)
{
    // A fixed zone before Qt reads it.
    qputenv("TZ", "Europe/Berlin");
    QApplication app(argc, argv);
    // Lays out fonts at 96 dpi whatever the screen reports, so that sizes are the same on each
    // machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestRemindersWidget test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_reminderswidget.moc"
