// What assistive technologies read from the content views: each kind's accessible tree holds
// what it draws for a fixture, shows the new value after the model changes, and one change
// sends its events once. The keys of the to-do, the calendar and the calculator.
#include "CalendarService.h"
#include "CalendarStore.h"
#include "RemindersService.h"
#include "Ticker.h"
#include "TimeTestModel.h"
#include "SystemMonitor.h"
#include "ThumbnailLoader.h"
#include "ZoneFileView.h"
#include "RunningApps.h"
#include "FakeNoiseOutput.h"
#include "Net.h"
#include "NetTestAccess.h"
#include "TestHttpsServer.h"
#include "agenda/AgendaView.h"
#include "crypto/CryptoView.h"
#include "label/LabelWidget.h"
#include "noise/NoisePlayer.h"
#include "notes/NotesWidget.h"
#include "noise/NoiseWidget.h"
#include "script/ScriptView.h"
#include "web/WebEngineLoader.h"
#include "web/WebView.h"
#include "battery/BatteryView.h"
#include "launcher/LauncherWidget.h"
#include "links/LinksWidget.h"
#include "photo/PhotoView.h"
#include "shortcuts/ShortcutsView.h"
#include "calculator/CalculatorWidget.h"
#include "calendar/CalendarView.h"
#include "clock/ClockView.h"
#include "countdown/CountdownView.h"
#include "progress/ProgressView.h"
#include "quote/QuoteView.h"
#include "reminders/RemindersView.h"
#include "stopwatch/StopwatchView.h"
#include "timer/TimerView.h"
#include "todo/TodoListView.h"
#include "todo/TodoWidget.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A copy of the event's type and texts at the moment it was sent. The interface behind an event
// goes on changing with its view, so the texts could not be read back later.
struct Sent {
    QAccessible::Event type;
    QString name;
    QString value;
};
// Shared by the whole test run, because the update handler is a plain function with no object to
// write to. It grows with each recorded event, so a test clears it right before the change it
// wants to look at.
QList<Sent> g_sent;

// Installed as the update handler in initTestCase(), so it runs inside the call that sends the
// event. Name and value are therefore those the part has while the event goes out.
void record(QAccessibleEvent* event)
{
    // An event whose object has no accessible interface has no texts to record and is dropped, so
    // it never counts in g_sent.
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!iface)
        return;
    g_sent.append({event->type(), iface->text(QAccessible::Name), iface->text(QAccessible::Value)});
}

/// The tree below `iface` as lines "role name [value] [checked] [selected]", depth first.
void flatten(QAccessibleInterface* iface, QStringList& out, int depth = 0)
{
    // The root has depth 0, so seven levels are listed. The limit also ends the walk should an
    // interface list itself or a parent among its children. A null root gives an empty list, which
    // then shows up as missing lines.
    if (!iface || depth > 6)
        return;
    // The role goes in as its number: a static text named "Lisbon" becomes "41 Lisbon", a button
    // named "Start" becomes "43 Start". line() builds the wanted lines in the same form, so the
    // two must change together.
    QString line = QString::number(int(iface->role())) + QLatin1Char(' ') +
                   iface->text(QAccessible::Name);
    // An empty value leaves no mark, so a wanted line without " =" also states that the part has
    // no value: "Write report" does not match a part that reads "Write report =05/03 09:00".
    if (!iface->text(QAccessible::Value).isEmpty())
        line += QStringLiteral(" =") + iface->text(QAccessible::Value);
    // The marks come in a fixed order, checked before selected and both after the value, and
    // wanted lines are compared as whole strings, so they must keep that order.
    if (iface->state().checked)
        line += QStringLiteral(" [checked]");
    if (iface->state().selected)
        line += QStringLiteral(" [selected]");
    out.append(line);
    // The walk tests the tree as well: a child must name this interface as its parent and be found
    // at the index it was asked for. The test macros leave the function with a plain return, which
    // is why it returns nothing and fills `out` instead.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        QVERIFY(child);
        QCOMPARE(child->parent(), iface);
        QCOMPARE(iface->indexOfChild(child), i);
        flatten(child, out, depth + 1);
    }
}

// Built afresh on every call, so a waiting check that calls it again sees what the view holds by
// then.
QStringList tree(QWidget* view)
{
    QStringList out;
    flatten(QAccessible::queryAccessibleInterface(view), out);
    return out;
}

// The wanted counterpart of a line from flatten(). `rest` carries the name and whatever follows
// it, so line(A::Clock, "10:42 =10:42") wants a clock with that name and that value.
QString line(QAccessible::Role role, const QString& rest)
{
    return QString::number(int(role)) + QLatin1Char(' ') + rest;
}

/// The interface of the first part named `name`, depth first.
QAccessibleInterface* find(QAccessibleInterface* iface, const QString& name)
{
    // Null in, null out, so callers can pass the result of a query straight in and check just the
    // end result.
    if (!iface)
        return nullptr;
    // A part drawn by a view has no QObject of its own. Asking for that skips the view's widget
    // when it bears the same name as one of its parts.
    if (iface->text(QAccessible::Name) == name && iface->object() == nullptr)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* hit = find(iface->child(i), name))
            return hit;
    return nullptr;
}

// Handling one posted event can post another, such as a model change that asks for an update that
// then paints. Three rounds let such a chain run through; anything slower is left to the waiting
// checks of the tests.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A Monday, 10:42:05 in UTC. The expected texts of the clock, countdown and progress rows are
// worked out from this moment, so changing it means working them out again.
const QDateTime morning(QDate(2030, 3, 4), QTime(10, 42, 5), QTimeZone::utc());

// In local time, as the agenda shows its hours. Being tomorrow, the event still lies ahead at
// whatever hour the test runs.
QDateTime tomorrowAt(int hour)
{
    return QDateTime(QDate::currentDate().addDays(1), QTime(hour, 0));
}

void writeFile(const QString& path, const QString& text)
{
    // The folders above the file are made first, so a path like "errands/milk.ics" works in an
    // empty fixture. An existing file is overwritten.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure leaves this helper alone: the test is marked as failed, but the caller goes on to
    // its next line.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// The form iCalendar uses for a moment in UTC: 5 March 2030, 09:00 UTC gives "20300305T090000Z". A
// local time is converted first, so the reader of the file gets the same moment back.
QString utc(const QDateTime& moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

/// A one-hour event from `start`.
void writeEvent(const QString& path, const QString& title, const QDateTime& start)
{
    // The UID is the file's base name, so "home/dentist.ics" and "home/lunch.ics" hold two
    // different events. All four texts go into one arg() call, which replaces the markers in a
    // single pass; a title with "%1" in it would stay as it is.
    writeFile(path, QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n"
                                   "BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260101T000000Z\r\n"
                                   "DTSTART:%2\r\nDTEND:%3\r\nSUMMARY:%4\r\nEND:VEVENT\r\n"
                                   "END:VCALENDAR\r\n")
                        .arg(QFileInfo(path).baseName(), utc(start), utc(start.addSecs(3600)),
                             title));
}

/// `due`: the DUE property after its name (":20300305T090000Z"), empty for none.
void writeTask(const QString& path, const QString& uid, const QString& title,
               const QString& due = {})
{
    // Unlike an event, a task gets its UID from the caller. The text is left open after the
    // summary so that the due line can still be added before the closing lines.
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:%1\r\nDTSTAMP:20261201T000000Z\r\n"
                                  "SUMMARY:%2\r\n")
                       .arg(uid, title);
    // With no `due` the property is left out altogether, rather than written empty: that is how
    // the reminders row gets a task that has no value.
    if (!due.isEmpty())
        text += QStringLiteral("DUE%1\r\n").arg(due);
    writeFile(path, text + QStringLiteral("END:VTODO\r\nEND:VCALENDAR\r\n"));
}

/// What a kind's view stands on besides its model: a folder of its own, the services it reads
/// (kept until after the view is gone), and how to make them look again.
struct Fixture {
    // Declared first, so it is destroyed last: the folder is removed after the services that read
    // from it are gone.
    QTemporaryDir dir;
    // A shared_ptr<void> still destroys its object as the type it was made with, so services of
    // different types fit in one list. The order is that of their making, and the script row
    // relies on the first place.
    std::vector<std::shared_ptr<void>> keep;
    // Called from a row's `change`. Some rows let a service or monitor report something new here,
    // others check what a press has done. The default does nothing, so a row without need of it
    // can leave it alone.
    std::function<void()> reload = [] {};
    WidgetModelPtr model; // for the kinds whose change is one of the model
    // An empty name gives the fixture's folder itself, which is what the services get as their
    // root.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Done in the body because members are destroyed after it: `dir` is still there while the
    // services go. A vector's own destructor promises no order among its elements.
    ~Fixture()
    {
        // Services after what stands on them: the other way round from their making.
        while (!keep.empty())
            keep.pop_back();
    }
    // Makes an object that lives as long as the fixture. The list holds pointers, so the returned
    // reference stays valid when later calls make the list grow, and the lambdas of a row may
    // capture it.
    template <typename T, typename... Args> T& hold(Args&&... args)
    {
        auto held = std::make_shared<T>(std::forward<Args>(args)...);
        keep.push_back(held);
        return *held;
    }
};

/// One kind: its view made from a fixture, what its tree holds, a change of its model and what
/// the tree holds after it, and the event kinds the change sends (each once). A wanted line
/// ending in "*" is matched by its beginning.
struct Case {
    // Runs in kinds(), not when the row is added, and hands over a view that the caller then owns.
    // What the view refers to must be put in the fixture, as the locals of this function are gone
    // when it returns.
    std::function<QWidget*(Ticker&, Fixture&)> make;
    QStringList before;
    // Runs once, after `before` has been seen in the tree and the sent events have been cleared.
    std::function<void(QWidget*, Ticker&, Fixture&)> change;
    // Lists just the lines that tell something about the change; other lines in the tree do no
    // harm. A line starting with "!" must be gone.
    QStringList after;
    // kinds() waits until each of these types has been sent at least once. Other types may be sent
    // too without failing the row.
    QList<QAccessible::Event> events;
};

/// The wanted lines missing from `tree` (and those starting with "!" found in it), or empty.
QString missing(const QStringList& wanted, const QStringList& tree)
{
    // Used both as the condition and as the message of a check: an empty result means that all is
    // well, any other text says what is wrong.
    QStringList out;
    for (const QString& want : wanted) {
        // A forbidden line is compared as a whole, without its "!"; the "*" ending has no meaning
        // here. If it is found it is reported with the "!", which tells it apart from a wanted
        // line that is missing.
        if (want.startsWith(QLatin1Char('!'))) {
            if (tree.contains(want.mid(1)))
                out << want;
            continue;
        }
        // With "*" the rest of the line is a prefix: line(StaticText, "*") is "41 *", so any line
        // that starts with "41 " will do, whatever the text. Without it the whole line must be
        // equal.
        const bool found =
            want.endsWith(QLatin1Char('*'))
                ? std::any_of(tree.begin(), tree.end(),
                              [&](const QString& l) { return l.startsWith(want.chopped(1)); })
                : tree.contains(want);
        if (!found)
            out << want;
    }
    // The full tree is added to the message, so a failed run shows what the view really said next
    // to what was wanted.
    return out.isEmpty() ? QString() : out.join('\n') + "\n not in\n" + tree.join('\n');
}

} // namespace

// Lets a Case be stored in a test data column and fetched again. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Case)

class TestAccessibility final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the language and the order of dates, whatever the machine is set to: "Monday, 4
        // March" and "05/03 09:00" are British forms, and the names of the months come from here
        // too.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // From here on events end up in g_sent. Being set once for the whole run, it also records
        // what views send while they are made, shown and destroyed, which is why the tests clear
        // the list themselves.
        QAccessible::installUpdateHandler(record);
        QAccessible::setActive(true);
        // The bridge switches on once the accessibility bus runs on this private session.
        QDBusConnection::sessionBus().interface()->startService(QStringLiteral("org.a11y.Bus"));
        // Without an active bridge nothing is ever sent and every event check below is void.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 15000);
    }

    // Runs before each test and each data row, so events sent while the previous view was torn
    // down do not count for the next.
    void init() { g_sent.clear(); }

    // One row for each kind, run by kinds() with a fresh ticker, fixture and view. The rows just
    // store functions; nothing in them is made until their turn comes.
    void kinds_data()
    {
        QTest::addColumn<Case>("c");
        using A = QAccessible;
        // The model has no seconds, so 10:42:05 reads 10:42 and a minute later 10:43. The time is
        // both the name and the value of the clock, hence the two events.
        QTest::newRow("clock") << Case{
            [](Ticker& t, Fixture&) -> QWidget* {
                return new ClockView(timeTestModel(WidgetKind::clock,
                                                   {{"timezone", "UTC"},
                                                    {"use24h", true},
                                                    {"title", "Lisbon"}}),
                                     Qt::blue, t, nullptr);
            },
            {line(A::Clock, "10:42 =10:42"), line(A::StaticText, "Lisbon"),
             line(A::StaticText, "10:42"), line(A::StaticText, "Monday, 4 March")},
            [](QWidget*, Ticker& t, Fixture&) { Q_EMIT t.nowChanged(morning.addSecs(60)); },
            {line(A::Clock, "10:43 =10:43"), line(A::StaticText, "10:43")},
            {A::NameChanged, A::ValueChanged}};
        // The calendar's day is whatever its ticks last said: "%now", "%next" and "%day" stand
        // for its month, the next one and its day of the month.
        const QString now = "%now", next = "%next";
        // If the calendar's day is 4 March 2030, the placeholders become "March 2030", "April
        // 2030" and "4". Paging forward must rename the view and its table and bring a "Today"
        // button, and the changed set of parts is told as a reorder.
        QTest::newRow("calendar") << Case{
            [](Ticker& t, Fixture&) -> QWidget* {
                return new CalendarView(
                    timeTestModel(WidgetKind::calendar, {{"mondayFirst", true}}), Qt::blue, t,
                    nullptr);
            },
            {line(A::Grouping, now), line(A::Button, "Previous month"),
             line(A::Button, "Next month"), line(A::Table, now), line(A::ColumnHeader, "M"),
             line(A::Cell, "%day [selected]")},
            [](QWidget* v, Ticker&, Fixture&) {
                // Pressed through the accessible action, as a screen reader would do it, so the
                // row also covers the way from the action to the view. A failed check leaves just
                // this lambda, with the test marked as failed.
                auto* iface = find(QAccessible::queryAccessibleInterface(v), "Next month");
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            },
            {line(A::Grouping, next), line(A::Button, "Today"), line(A::Table, next)},
            {A::NameChanged, A::ObjectReorder}};
        // The digit before the bar is the done mark: "0|Buy milk" is open, "1|Call Ann" is ticked,
        // so one is left. Ticking the open one changes the count's name and the box's state, one
        // event type each.
        QTest::newRow("to-do") << Case{
            [](Ticker&, Fixture&) -> QWidget* {
                return new TodoWidget(timeTestModel(WidgetKind::todo,
                                                    {{"items", QStringList{"0|Buy milk",
                                                                           "1|Call Ann"}}}));
            },
            {line(A::Grouping, "To-Do"), line(A::StaticText, "1 left"),
             line(A::Button, "Clear done"), line(A::CheckBox, "Buy milk"),
             line(A::CheckBox, "Call Ann [checked]")},
            [](QWidget* v, Ticker&, Fixture&) {
                auto* iface = find(QAccessible::queryAccessibleInterface(v), "Buy milk");
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            },
            {line(A::StaticText, "0 left"), line(A::CheckBox, "Buy milk [checked]")},
            {A::NameChanged, A::StateChanged}};
        QTest::newRow("calculator") << Case{
            [](Ticker&, Fixture&) -> QWidget* {
                return new CalculatorWidget(timeTestModel(WidgetKind::calculator));
            },
            {line(A::Grouping, "0 =0"), line(A::StaticText, "0"), line(A::Button, "7"),
             line(A::Button, "="), line(A::Button, "C")},
            [](QWidget* v, Ticker&, Fixture&) {
                // The cast holds because this row's `make` built that very type. Two presses
                // follow each other without a pause, and the tree must end at "42", not at the "4"
                // in between.
                static_cast<CalculatorWidget*>(v)->press("4");
                static_cast<CalculatorWidget*>(v)->press("2");
            },
            {line(A::Grouping, "42 =42"), line(A::StaticText, "42")},
            {A::NameChanged, A::ValueChanged}};
        // Starting renames both buttons, Start to Stop and Reset to Lap. The time itself is left
        // out of the wanted lines after the change, as it is running by then.
        QTest::newRow("stopwatch") << Case{
            [](Ticker& t, Fixture&) -> QWidget* {
                return new StopwatchView(timeTestModel(WidgetKind::stopwatch), Qt::blue, t,
                                         nullptr);
            },
            {line(A::Clock, "00:00.00 =00:00.00"), line(A::Button, "Start"),
             line(A::Button, "Reset")},
            [](QWidget* v, Ticker&, Fixture&) { static_cast<StopwatchView*>(v)->startStop(); },
            {line(A::Button, "Stop"), line(A::Button, "Lap")},
            {A::NameChanged}};
        // From 4 March 10:42:05 to 6 March 12:00 it is 2 days, 1 hour, 17 minutes and 55 seconds;
        // the seconds are cut off, not rounded. An hour later the hours read 0 and are still
        // shown.
        QTest::newRow("countdown") << Case{
            [](Ticker& t, Fixture&) -> QWidget* {
                return new CountdownView(timeTestModel(WidgetKind::countdown,
                                                       {{"title", "Launch"},
                                                        {"target", double(QDateTime(
                                                            QDate(2030, 3, 6), QTime(12, 0),
                                                            QTimeZone::utc())
                                                            .toSecsSinceEpoch())}}),
                                         Qt::blue, t, nullptr);
            },
            {line(A::Grouping, "Launch =2 days 1 hrs 17 min"), line(A::StaticText, "2 days")},
            [](QWidget*, Ticker& t, Fixture&) { Q_EMIT t.nowChanged(morning.addSecs(3600)); },
            {line(A::Grouping, "Launch =2 days 0 hrs 17 min"), line(A::StaticText, "0 hrs")},
            {A::ValueChanged}};

        QTest::newRow("agenda") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                // Events around the real today: the agenda reads the service's window from it.
                QDir(f.path({})).mkdir("home");
                // Written before the service is given the folder, so its first look can already
                // find the event.
                writeEvent(f.path("home/dentist.ics"), "Dentist", tomorrowAt(12));
                auto& store = f.hold<CalendarStore>();
                auto& service = f.hold<CalendarService>(store);
                // A ticker of its own, because kinds() sends a moment in 2030 through the shared
                // one. The events here lie around the real today, and that jump would put them out
                // of the agenda's days.
                auto& own = f.hold<Ticker>();
                own.setPaused(true);
                // Called with the folder above "home", after the store and the service exist and
                // before the view is made.
                service.requestAccess(f.path({}));
                f.reload = [&service] { service.reload(); };
                return new AgendaView(timeTestModel(WidgetKind::agenda, {{"days", 3}}), Qt::blue,
                                      service, own, nullptr);
            },
            {line(A::Grouping, "Up Next"), line(A::List, "Up Next"),
             line(A::ListItem, "Dentist =Tomorrow · 12:00 – 13:00")},
            [](QWidget*, Ticker&, Fixture& f) {
                // The second event starts when the first ends, so the order of the two lines is
                // settled. The file alone changes nothing in this row until the service is asked
                // to read again.
                writeEvent(f.path("home/lunch.ics"), "Lunch", tomorrowAt(13));
                f.reload();
            },
            {line(A::ListItem, "Dentist =Tomorrow · 12:00 – 13:00"),
             line(A::ListItem, "Lunch =Tomorrow · 13:00 – 14:00")},
            {A::ObjectReorder}};
        QTest::newRow("reminders") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                // Due on 5 March 2030 at 09:00, which the list must show as "05/03 09:00", day
                // first. The second task has no due date and so no value; the two lie in different
                // folders, and both must turn up in one list.
                writeTask(f.path("errands/milk.ics"), "milk", "Buy milk", ":20300305T090000Z");
                writeTask(f.path("work/report.ics"), "report", "Write report");
                auto& store = f.hold<CalendarStore>();
                auto& service = f.hold<RemindersService>(store);
                service.requestAccess(f.path({}));
                return new RemindersView(timeTestModel(WidgetKind::reminders), service);
            },
            {line(A::Grouping, "Reminders"), line(A::List, "Reminders"),
             line(A::CheckBox, "Buy milk =05/03 09:00"), line(A::CheckBox, "Write report"), line(A::EditableText, "New reminder")},
            [](QWidget* v, Ticker&, Fixture&) {
                // Ticking a task takes it off the list: its line must be gone afterwards while the
                // other one stays, which is told as a reorder rather than as a change of state.
                auto* iface = find(QAccessible::queryAccessibleInterface(v), "Write report");
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            },
            {line(A::CheckBox, "Buy milk =05/03 09:00"), "!" + line(A::CheckBox, "Write report")},
            {A::ObjectReorder}};
        // 25 minutes read "25:00" on both the view and its clock. After the press just the
        // button's new name is wanted, since the remaining time may have moved on.
        QTest::newRow("timer") << Case{
            [](Ticker& t, Fixture&) -> QWidget* {
                return new TimerView(timeTestModel(WidgetKind::timer, {{"minutes", 25}}),
                                     Qt::blue, t, nullptr);
            },
            {line(A::Grouping, "Focus =25:00"), line(A::Clock, "25:00 =25:00"),
             line(A::Button, "Start"), line(A::Button, "Reset"), line(A::Button, "Length")},
            [](QWidget* v, Ticker&, Fixture&) {
                auto* iface = find(QAccessible::queryAccessibleInterface(v), "Start");
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            },
            {line(A::Button, "Pause")},
            {A::NameChanged}};
        // 10:42:05 is 38525 of 86400 seconds, 44.6% of the day. With Monday as the first day,
        // 0.446 of 7 days is 6.4%, 3.446 of 31 is 11.1% and 62.446 of 365 is 17.1%. All are cut to
        // whole numbers: six hours later the week stands at 9.9% and reads 9%.
        QTest::newRow("progress") << Case{
            [](Ticker& t, Fixture&) -> QWidget* {
                return new ProgressView(timeTestModel(WidgetKind::progress), Qt::blue, t,
                                        nullptr);
            },
            {line(A::ProgressBar, "Today =44%"), line(A::ProgressBar, "This week =6%"),
             line(A::ProgressBar, "March =11%"), line(A::ProgressBar, "2030 =17%")},
            [](QWidget*, Ticker& t, Fixture&) { Q_EMIT t.nowChanged(morning.addSecs(6 * 3600)); },
            {line(A::ProgressBar, "Today =69%"), line(A::ProgressBar, "This week =9%")},
            {A::ValueChanged}};
        QTest::newRow("quote") << Case{
            [](Ticker& t, Fixture& f) -> QWidget* {
                // A single quote leaves no choice of which one is shown. The text after the bar is
                // the author, drawn as a part of its own with a dash before it. The model is kept
                // in the fixture so that the change can write to it.
                f.model = timeTestModel(WidgetKind::quote,
                                        {{"quotes", QStringList{"Less is more|Mies"}}});
                return new QuoteView(f.model, Qt::blue, t, nullptr);
            },
            {line(A::Grouping, "Less is more"), line(A::StaticText, "Less is more"),
             line(A::StaticText, "— Mies")},
            [](QWidget*, Ticker&, Fixture& f) {
                f.model->setList("quotes", {"Keep going|Ann"});
            },
            {line(A::Grouping, "Keep going"), line(A::StaticText, "— Ann")},
            {A::NameChanged}};

        QTest::newRow("battery") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                // A machine without a battery, until the monitor says otherwise.
                auto& monitor = f.hold<SystemMonitor>(SystemSources(f.path({}), f.path({})));
                // Sends a changed copy of the monitor's figures through its own signal, so the
                // view learns of a battery the same way as from a real reading: 0.75 becomes "75%"
                // and 11100 seconds become "3h 5m left". The figures kept in the monitor stay as
                // they were.
                f.reload = [&monitor] {
                    SystemStats stats = monitor.stats();
                    stats.battery = 0.75;
                    stats.batterySecondsLeft = 3 * 3600 + 5 * 60;
                    Q_EMIT monitor.statsChanged(stats);
                };
                return new BatteryView(timeTestModel(WidgetKind::battery), Qt::blue, monitor,
                                       nullptr);
            },
            {line(A::Grouping, "On power adapter"), line(A::StaticText, "On power adapter")},
            [](QWidget*, Ticker&, Fixture& f) { f.reload(); },
            {line(A::Grouping, "75% =75%"), line(A::StaticText, "3h 5m left")},
            {A::NameChanged, A::ValueChanged}};
        QTest::newRow("photo") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                // A folder that exists but holds no picture, so the view has nothing to show and
                // says what to do instead.
                QDir().mkpath(f.path("Empty"));
                f.model = timeTestModel(WidgetKind::photo, {{"folder", f.path("Empty")}});
                return new PhotoView(f.model);
            },
            {line(A::Graphic, "Choose a photo folder")},
            [](QWidget*, Ticker&, Fixture& f) {
                // The folder and the picture are complete before the model is pointed at them, so
                // the view never looks into a folder that is still being filled. The file's name
                // then becomes the name of the view.
                QDir().mkpath(f.path("Pictures"));
                QImage picture(64, 48, QImage::Format_RGB32);
                picture.fill(Qt::darkGreen);
                QVERIFY(picture.save(f.path("Pictures/sunset.png")));
                f.model->setText("folder", f.path("Pictures"));
            },
            {line(A::Graphic, "sunset.png")},
            {A::NameChanged}};
        QTest::newRow("links") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                f.model = timeTestModel(
                    WidgetKind::links,
                    {{"title", "Docs"},
                     {"links", QStringList{"Mail|mailto:ann@example.org", "Wiki|https://wiki.example"}}});
                auto* links = new LinksWidget(f.model);
                // Lives in the fixture because the performer and the later check both refer to it
                // after this function has returned.
                auto& opened = f.hold<QStringList>();
                // Takes the place of really opening a link: the address is noted, and no browser
                // or mail program starts during the test.
                links->setPerformer(
                    [&opened](const LinkAction& action) { opened << action.url.toString(); });
                // In this row `reload` is a check: the press must have opened exactly one link,
                // and that one the Wiki. Comparing whole lists also catches a second opening.
                f.reload = [&opened] { QCOMPARE(opened, QStringList{"https://wiki.example"}); };
                return links;
            },
            {line(A::Grouping, "Docs"), line(A::Link, "Mail"), line(A::Link, "Wiki")},
            [](QWidget* v, Ticker&, Fixture& f) {
                auto* iface = find(QAccessible::queryAccessibleInterface(v), "Wiki");
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                // Checked before the list of links is changed, so that what was opened can come
                // from nothing but the press.
                f.reload();
                f.model->setList("links", f.model->list("links") << "News|https://news.example");
            },
            {line(A::Link, "Wiki"), line(A::Link, "News")},
            {A::ObjectReorder}};
        QTest::newRow("launcher") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                // Two valid entries are written, but the model lists just the editor at first; the
                // viewer is there for the change to add.
                writeFile(f.path("apps/editor.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Editor\nExec=true\n");
                writeFile(f.path("apps/viewer.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true\n");
                f.model = timeTestModel(WidgetKind::launcher,
                                        {{"apps", QStringList{f.path("apps/editor.desktop")}},
                                         {"labels", true}});
                auto& running = f.hold<RunningApps>(f.path("proc"));
                auto* launcher = new LauncherWidget(f.model, running);
                auto& started = f.hold<QStringList>();
                // Notes the file's name without its folder, as the fixture's path differs from run
                // to run. Returning true reports the start as done although nothing was started.
                const auto record = [&started](const QString& path) {
                    started << QFileInfo(path).fileName();
                    return true;
                };
                launcher->setLauncher(record);
                // Launching and revealing write to the same list, so the check for one
                // "editor.desktop" also fails if a press does both.
                launcher->setRevealer(record);
                f.reload = [&started] { QCOMPARE(started, QStringList{"editor.desktop"}); };
                return launcher;
            },
            {line(A::Button, "Editor")},
            [](QWidget* v, Ticker&, Fixture& f) {
                auto* iface = find(QAccessible::queryAccessibleInterface(v), "Editor");
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                f.reload();
                f.model->setList("apps", f.model->list("apps") << f.path("apps/viewer.desktop"));
            },
            {line(A::Button, "Editor"), line(A::Button, "Viewer")},
            {A::ObjectReorder}};
        QTest::newRow("shortcuts") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                writeFile(f.path("shortcuts/Back up"), "#!/bin/sh\n");
                // A file written by the test is not executable by itself; the owner's right to run
                // it is added so that it can pass for a program.
                QFile(f.path("shortcuts/Back up"))
                    .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                // Runs that never end: the tile stays busy.
                ShortcutsView::Runner never = [](const ProgramCall&, double, QObject*,
                                                 std::function<void(const ShellResult&)>) {};
                // The runner above drops its callback, so no result ever comes and "Running" stays
                // long enough to be read. With a real run the tile could be idle again before the
                // tree is looked at.
                return new ShortcutsView(
                    timeTestModel(WidgetKind::shortcuts, {{"shortcuts", QStringList{"Back up"}}}),
                    never, nullptr, f.path("shortcuts"));
            },
            {line(A::Button, "Back up")},
            [](QWidget* v, Ticker&, Fixture&) {
                auto* iface = find(QAccessible::queryAccessibleInterface(v), "Back up");
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            },
            {line(A::Button, "Back up =Running")},
            {A::ValueChanged}};

        QTest::newRow("script") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                // This must be the first object held in this row: the change fetches it as the
                // front of `keep` and casts it back to a QString, a cast nothing checks. Hold
                // anything else before it and the wrong object is written to.
                auto& output = f.hold<QString>(QStringLiteral("42 °C"));
                f.model = timeTestModel(WidgetKind::script, {{"command", "sensors"},
                                                             {"approvedCommand", "sensors"},
                                                             {"display", "big"}});
                // Answers within the call itself with whatever the held text is by then. Changing
                // that text and refreshing is thus enough to get a new result, without a process
                // or a wait.
                ScriptLoop::Runner runner = [&output](const QString&, double, QObject*,
                                                      std::function<void(const ShellResult&)> done) {
                    done({output, true});
                };
                auto* script = new ScriptView(f.model, runner);
                // The pointer is captured without owning it. That is fine as long as `reload` is
                // called while the view lives, and in this row that happens inside the change.
                f.reload = [script] { script->loop().refresh(); };
                return script;
            },
            {line(A::StaticText, "42 °C =42 °C"), line(A::Button, "Run Again")},
            [](QWidget*, Ticker&, Fixture& f) {
                *std::static_pointer_cast<QString>(f.keep.front()) = QStringLiteral("43 °C");
                f.reload();
            },
            {line(A::StaticText, "43 °C =43 °C")},
            {A::NameChanged, A::ValueChanged}};
        QTest::newRow("crypto") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                auto& server = f.hold<TestHttpsServer>();
                // QVERIFY returns without a value, which would not compile in a function that
                // returns a widget. The inner lambda, called on the spot, gives it a function it
                // can leave; the test is still marked as failed.
                [&] { QVERIFY(server.start()); }();
                auto& store = f.hold<AppStore>(f.path("data"));
                store.setAllowNetwork(true);
                // Just the third host leads anywhere, to the local server with its port and
                // certificates. Names under ".invalid" are reserved and do not resolve, so no
                // request can get out through the other two. Made after the server and the store,
                // this object is also destroyed before them.
                auto& net = f.hold<Net>(
                    store, NetTestAccess::endpoints("forecast.invalid", "geocoding.invalid",
                                                    "localhost", server.port(),
                                                    server.certificates()));
                f.model = timeTestModel(WidgetKind::crypto, {{"coins", "bitcoin"}});
                f.model->setStore(&store);
                return new CryptoView(f.model, &net);
            },
            {line(A::Grouping, "Crypto Prices"), line(A::Grouping, "Bitcoin"),
             line(A::StaticText, "$64,123.45"), line(A::StaticText, "+2.3%")},
            [](QWidget*, Ticker&, Fixture& f) { f.model->setText("coins", "bitcoin,ethereum"); },
            {line(A::Grouping, "Bitcoin"), line(A::Grouping, "Ethereum"),
             line(A::StaticText, "$3,150.20")},
            {A::ObjectReorder}};
        QTest::newRow("label") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                f.model = timeTestModel(WidgetKind::label, {{"text", "Kitchen"}});
                return new LabelWidget(f.model);
            },
            {line(A::StaticText, "Kitchen")},
            [](QWidget*, Ticker&, Fixture& f) { f.model->setText("text", "Studio"); },
            {line(A::StaticText, "Studio")},
            {A::NameChanged}};
        QTest::newRow("noise") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                // The lambda below and the fixture share this state, so an output made later, when
                // the sound starts, still has it. The player is held after it and so goes first.
                auto state = std::make_shared<FakeNoiseOutput::State>();
                f.keep.push_back(state);
                auto& player = f.hold<NoisePlayer>(
                    [state] { return std::make_unique<FakeNoiseOutput>(state); });
                return new NoiseWidget(timeTestModel(WidgetKind::noise), player);
            },
            {line(A::Grouping, "Ambient Sound =Rain"), line(A::Button, "Play"),
             line(A::RadioButton, "Rain [checked]"), line(A::RadioButton, "Waves"),
             line(A::RadioButton, "Static"), line(A::Slider, "Volume =40%")},
            [](QWidget* v, Ticker&, Fixture&) {
                // One press shows in three places: the button is renamed to Pause, it becomes
                // checked, and the value of the whole view gains ", playing". That accounts for
                // the three event types.
                auto* iface = find(QAccessible::queryAccessibleInterface(v), "Play");
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            },
            {line(A::Grouping, "Ambient Sound =Rain, playing"), line(A::Button, "Pause [checked]")},
            {A::NameChanged, A::ValueChanged, A::StateChanged}};
        QTest::newRow("web") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                // No engine to load: switching the internet on shows why there is no page.
                auto& store = f.hold<AppStore>(f.path("data"));
                // Off before the view is made, so that the first thing it shows is the notice
                // about the switched-off internet.
                store.setAllowNetwork(false);
                // The one path given names a file that does not exist in the fixture. Once the
                // network is allowed, the notice must give way to another text; which one is left
                // open by the "*".
                auto& loader = f.hold<WebEngineLoader>(QStringList{f.path("no-engine.so")});
                f.reload = [&store] { store.setAllowNetwork(true); };
                return new WebView(
                    timeTestModel(WidgetKind::web, {{"url", "https://example.org"}}), &store,
                    loader);
            },
            {line(A::StaticText, WebView::offNotice())},
            [](QWidget*, Ticker&, Fixture& f) { f.reload(); },
            {"!" + line(A::StaticText, WebView::offNotice()), line(A::StaticText, "*")},
            {A::NameChanged}};

        // The text is the value and the title is the name, with "Sticky Note" standing in while
        // there is no title. Setting a title must change the name and leave the value alone.
        QTest::newRow("notes") << Case{
            [](Ticker&, Fixture& f) -> QWidget* {
                f.model = timeTestModel(WidgetKind::notes, {{"text", "Buy bread"}});
                return new NotesWidget(f.model);
            },
            {line(A::EditableText, "Sticky Note =Buy bread")},
            [](QWidget*, Ticker&, Fixture& f) { f.model->setText("title", "Groceries"); },
            {line(A::EditableText, "Groceries =Buy bread")},
            {A::NameChanged}};
    }

    void kinds()
    {
        QFETCH(Case, c);
        // The order of these three matters at the end: the view is destroyed first, then the
        // fixture with its services, then the ticker, so nothing outlives what it refers to.
        Ticker ticker;
        ticker.setPaused(true); // only the times the test gives
        Fixture fixture;
        std::unique_ptr<QWidget> view(c.make(ticker, fixture));
        view->resize(260, 220);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Sent after the view is shown, as the ticker is paused and gives no time by itself. From
        // here on the views on this ticker stand at 10:42:05.
        Q_EMIT ticker.nowChanged(morning);
        settle();
        // Replaces the placeholders of the calendar row. For other kinds the cast gives null and
        // the line comes back unchanged.
        const auto expand = [&](QString want) {
            if (auto* calendar = qobject_cast<CalendarView*>(view.get())) {
                const QDate today = calendar->today();
                const auto header = [](QDate d) {
                    return QLocale().standaloneMonthName(d.month()) + ' ' +
                           QString::number(d.year());
                };
                // The month's name and year are built with the default locale set in
                // initTestCase(). In December, addMonths() carries the next month into the new
                // year.
                want.replace("%now", header(today))
                    .replace("%next", header(today.addMonths(1)))
                    .replace("%day", QString::number(today.day()));
            }
            return want;
        };
        for (QString& want : c.before)
            want = expand(want);
        // Filled in before the change, from the same day as the lines above, so "%next" is the
        // month after the one first shown even when the view has moved on.
        for (QString& want : c.after)
            want = expand(want);
        // Some kinds read files or services first.
        QTRY_VERIFY2_WITH_TIMEOUT(missing(c.before, tree(view.get())).isEmpty(),
                                  qPrintable(missing(c.before, tree(view.get()))), 10000);

        // Past the publishing interval, so the change goes out at once.
        QTest::qWait(DescriptionPublisher::leastInterval + 50);
        // Drops what making, showing and filling the view has sent, so that the counts below are
        // about the change alone.
        g_sent.clear();
        c.change(view.get(), ticker, fixture);
        settle();
        QTRY_VERIFY2_WITH_TIMEOUT(missing(c.after, tree(view.get())).isEmpty(),
                                  qPrintable(missing(c.after, tree(view.get()))), 10000);
        // Said at once, or within the publishing interval when something was said just before.
        for (QAccessible::Event type : std::as_const(c.events)) {
            const auto count = [&] {
                return std::count_if(g_sent.begin(), g_sent.end(),
                                     [&](const Sent& s) { return s.type == type; });
            };
            QTRY_VERIFY_WITH_TIMEOUT(count() >= 1, 3000);
            QVERIFY2(count() >= 1, qPrintable(QString::number(type, 16) + " not among " + [] {
                         QStringList all;
                         for (const Sent& s : std::as_const(g_sent))
                             all << QString::number(s.type, 16) + ' ' + s.name;
                         return all.join(", ");
                     }()));
        }
        // Nothing new drawn: nothing more sent, however often it repaints.
        QTest::qWait(DescriptionPublisher::leastInterval + 50);
        // Taken after another full interval, so that a message held back by the publisher is
        // already in the number and cannot arrive during the repaints.
        const qsizetype sent = g_sent.size();
        QVERIFY(sent > 0);
        for (int i = 0; i < 3; ++i) {
            // repaint() paints at once instead of merging with later requests, so these are three
            // real paints. A view that announced its parts whenever it draws them would raise the
            // count.
            view->repaint();
            settle();
        }
        QCOMPARE(g_sent.size(), sent);
    }

    void aTickingValueIsSaidAtMostOnceASecond()
    {
        Ticker ticker;
        ticker.setPaused(true);
        // The seconds are on, so that each tick below changes the shown time. Without them, five
        // ticks within one minute would give nothing to say.
        ClockView view(timeTestModel(WidgetKind::clock,
                                     {{"timezone", "UTC"}, {"use24h", true}, {"seconds", true}}),
                       Qt::blue, ticker, nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        Q_EMIT ticker.nowChanged(morning);
        settle();
        QTest::qWait(DescriptionPublisher::leastInterval + 50);
        g_sent.clear();
        // Five ticks in quick succession: at most one said now, and the last one said within
        // the next second; never all five.
        for (int i = 1; i <= 5; ++i) {
            // Ticks for 10:42:06 to 10:42:10. Settling after each one gives the view the chance to
            // speak every time, so that holding back is the publisher's doing and not a matter of
            // events merged in the queue.
            Q_EMIT ticker.nowChanged(morning.addSecs(i));
            settle();
        }
        const auto values = [] {
            QStringList v;
            for (const Sent& s : std::as_const(g_sent))
                if (s.type == QAccessible::ValueChanged)
                    v << s.value;
            return v;
        };
        QVERIFY(values().size() <= 1);
        // The last value must come through although it was held back; otherwise a screen reader
        // would be left with an old time. Two in all are allowed: one said at once and one after
        // the interval.
        QTRY_VERIFY_WITH_TIMEOUT(values().contains("10:42:10"), 3000);
        QCOMPARE(values().last(), QStringLiteral("10:42:10"));
        QVERIFY(values().size() <= 2);
    }

    // The keys move a zone's selection through its controller, which hands the new selection
    // to the file list: the file left, the file reached and the list are announced, and the
    // file reached takes the focus while the zone has the keyboard.
    void aZoneSelectionMoveIsAnnounced()
    {
        QTemporaryDir dir;
        QList<FileEntry> files;
        for (const QString name : {"a.txt", "b.txt", "c.txt"}) {
            writeFile(dir.filePath(name), "x");
            FileEntry entry;
            entry.url = QUrl::fromLocalFile(dir.filePath(name));
            entry.name = name;
            entry.modified = QFileInfo(dir.filePath(name)).lastModified().toUTC();
            files << entry;
        }
        // A bus connection by a name that was never opened is not connected, so the loader has no
        // thumbnail service to talk to and the test does not depend on one.
        ThumbnailLoader thumbnails{QDBusConnection(QStringLiteral("tessaly-no-bus"))};
        ZoneFileView view(thumbnails);
        view.resize(300, 240);
        // The files go in before the selection, which names one of them by its path. That the
        // first is selected before the window shows gives the later move a known place to start
        // from.
        view.setFiles(files);
        view.setSelection({files.at(0).path()});
        view.show();
        view.activateWindow();
        // Focus belongs to the window that has the keyboard, so the window must be active before
        // any part can report it.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(list && list->role() == QAccessible::List);
        // The number of children is tested first, so that child(0) is not asked of a list still
        // empty. Waiting for the focus makes sure that the starting state is reached before the
        // events are cleared.
        QTRY_VERIFY2(list->childCount() >= 3 && list->child(0)->state().focused,
                     qPrintable(tree(&view).join('\n') + QString::number(view.isActiveWindow())));
        QTest::qWait(DescriptionPublisher::leastInterval + 50);
        g_sent.clear();

        view.setSelection({files.at(1).path()});
        const auto sent = [](QAccessible::Event type, const QString& name) {
            return std::count_if(g_sent.begin(), g_sent.end(), [&](const Sent& s) {
                return s.type == type && s.name == name;
            });
        };
        // Waits for the focus event; the checks after it do not wait and count on the selection
        // events having been sent by then. Exact counts matter here: a second event would be read
        // out twice.
        QTRY_COMPARE_WITH_TIMEOUT(sent(QAccessible::Focus, "b.txt"), 1, 3000);
        QCOMPARE(sent(QAccessible::SelectionAdd, "b.txt"), 1);
        QCOMPARE(sent(QAccessible::SelectionRemove, "a.txt"), 1);
        // Counted without a name, as it comes from the list and not from one of the files.
        QCOMPARE(std::count_if(g_sent.begin(), g_sent.end(),
                               [](const Sent& s) { return s.type == QAccessible::SelectionWithin; }),
                 1);
        // The events alone are not enough: a reader that asks for the state afterwards must find
        // the same, with both marks on the second file and neither on the first.
        QVERIFY(list->child(1)->state().selected && list->child(1)->state().focused);
        QVERIFY(!list->child(0)->state().selected && !list->child(0)->state().focused);
        // A tick of a check box is not taken for a selection.
        QCOMPARE(sent(QAccessible::StateChanged, "b.txt"), 0);
    }

    // A part's value reaches a screen reader as its description: the bridge reads no value of
    // a part that has no number. A progress bar says its percent, and says when it changes.
    void aValueIsSaidAsTheDescription()
    {
        Ticker ticker;
        ticker.setPaused(true);
        ProgressView view(timeTestModel(WidgetKind::progress), Qt::blue, ticker, nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        Q_EMIT ticker.nowChanged(morning);
        settle();
        // The same interface is asked again after the change, so it must answer with the current
        // value instead of one stored when it was found.
        QAccessibleInterface* today = find(QAccessible::queryAccessibleInterface(&view), "Today");
        QVERIFY(today);
        QCOMPARE(today->text(QAccessible::Description), QStringLiteral("44%"));
        QTest::qWait(DescriptionPublisher::leastInterval + 50);
        g_sent.clear();
        // Six hours on, the day goes from 44% to 69%. The name stays "Today", so the description
        // is what carries the change to the reader.
        Q_EMIT ticker.nowChanged(morning.addSecs(6 * 3600));
        settle();
        QTRY_VERIFY(std::any_of(g_sent.begin(), g_sent.end(), [](const Sent& s) {
            return s.type == QAccessible::DescriptionChanged && s.name == "Today";
        }));
        QCOMPARE(today->text(QAccessible::Description), QStringLiteral("69%"));
        // A clock whose value is its name says it once.
        ClockView clock(timeTestModel(WidgetKind::clock, {{"timezone", "UTC"}, {"use24h", true}}),
                        Qt::blue, ticker, nullptr);
        clock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&clock));
        settle();
        // The clock's name already is the time, so a description with the same text would have it
        // read out twice. It must stay empty.
        QCOMPARE(QAccessible::queryAccessibleInterface(&clock)->text(QAccessible::Description),
                 QString());
    }

    // `keys` are pressed in turn, `expected` is the state after the last one, and `lastUsed` says
    // whether the widget took that last key or left it to others. Earlier keys are judged by their
    // effect alone.
    void keys_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("lastUsed");
        const int down = Qt::Key_Down, up = Qt::Key_Up, space = Qt::Key_Space,
                  del = Qt::Key_Delete, esc = Qt::Key_Escape;
        // keys() starts the to-do with a and b open and c done. The first Down picks a, as no task
        // is picked at the start, and Space turns "0|a" into "1|a".
        QTest::newRow("to-do: Down, Space ticks the first")
            << "todo" << QList<int>{down, space} << "1|a,0|b,1|c" << true;
        // Up with no task picked goes to the last one. That is c, which is already done, so Space
        // unticks it.
        QTest::newRow("to-do: Up starts at the last")
            << "todo" << QList<int>{up, space} << "0|a,0|b,0|c" << true;
        QTest::newRow("to-do: Down twice, Delete removes the second")
            << "todo" << QList<int>{down, down, del} << "0|a,1|c" << true;
        // With no task picked, Space must not be taken, or no one could type a space into the
        // field for a new task.
        QTest::newRow("to-do: Space without a task types")
            << "todo" << QList<int>{space} << "0|a,0|b,1|c" << false;
        // The first Escape drops the picked task, so the Space after it ticks nothing. The second
        // finds nothing left to drop and is passed on, which is what `lastUsed` being false
        // checks.
        QTest::newRow("to-do: Escape leaves the tasks first, then is not ours")
            << "todo" << QList<int>{down, esc, space, esc} << "0|a,0|b,1|c" << false;
        // The result is the number of months from the current one: two forward and one back leave
        // 1.
        QTest::newRow("calendar: Page Down twice, Page Up")
            << "calendar"
            << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << "1" << true;
        // The first Escape turns the 7 back into 0. On the second there is nothing to clear, so
        // the display stays and the key is free for whoever comes next.
        QTest::newRow("calculator: Escape clears, then is not ours")
            << "calculator" << QList<int>{Qt::Key_7, esc, esc} << "0" << false;
    }

    void keys()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, keys);
        QFETCH(QString, expected);
        QFETCH(bool, lastUsed);
        // Declared before the view, so the view is destroyed first. `result` reads through local
        // variables and plain pointers, and is called while all of them are alive.
        WidgetModelPtr model;
        std::unique_ptr<QWidget> view;
        std::function<QString()> result;
        if (kind == "todo") {
            model = timeTestModel(WidgetKind::todo, {{"items", QStringList{"0|a", "0|b", "1|c"}}});
            view = std::make_unique<TodoWidget>(model);
            result = [&] { return model->list("items").join(','); };
        } else if (kind == "calendar") {
            model = timeTestModel(WidgetKind::calendar);
            auto* calendar = new CalendarView(model, Qt::blue);
            view.reset(calendar);
            result = [calendar] { return QString::number(calendar->monthOffset()); };
        } else {
            model = timeTestModel(WidgetKind::calculator);
            auto* calculator = new CalculatorWidget(model);
            view.reset(calculator);
            result = [calculator] { return calculator->engine().display; };
        }
        bool used = false;
        for (int key : std::as_const(keys)) {
            // A real key press brings its text along, so the two keys that type something get
            // theirs. The others have none here.
            const QString text = key == Qt::Key_Space ? QStringLiteral(" ")
                                 : key == Qt::Key_7   ? QStringLiteral("7")
                                                      : QString();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            // As the panel does: the model's key handler sees every key first.
            used = model->handleKey(&press);
        }
        QCOMPARE(result(), expected);
        QCOMPARE(used, lastUsed);
    }
};

// Its main() makes a QApplication first, which widgets need before any of them can be created, and
// then runs the private slots above.
QTEST_MAIN(TestAccessibility)
#include "a11y_contents.moc"
