// What assistive technologies read from the content views: each kind's accessible tree holds
// what it draws for a fixture, shows the new value after the model changes, and one change
// sends its events once. The keys of the to-do, the calendar and the calculator.
#include "Ticker.h"
#include "TimeTestModel.h"
#include "calculator/CalculatorWidget.h"
#include "calendar/CalendarView.h"
#include "clock/ClockView.h"
#include "countdown/CountdownView.h"
#include "stopwatch/StopwatchView.h"
#include "todo/TodoListView.h"
#include "todo/TodoWidget.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <memory>

namespace {

struct Sent {
    QAccessible::Event type;
    QString name;
    QString value;
};
QList<Sent> g_sent;

void record(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!iface)
        return;
    g_sent.append({event->type(), iface->text(QAccessible::Name), iface->text(QAccessible::Value)});
}

/// The tree below `iface` as lines "role name [value] [checked] [selected]", depth first.
void flatten(QAccessibleInterface* iface, QStringList& out, int depth = 0)
{
    if (!iface || depth > 6)
        return;
    QString line = QString::number(int(iface->role())) + QLatin1Char(' ') +
                   iface->text(QAccessible::Name);
    if (!iface->text(QAccessible::Value).isEmpty())
        line += QStringLiteral(" =") + iface->text(QAccessible::Value);
    if (iface->state().checked)
        line += QStringLiteral(" [checked]");
    if (iface->state().selected)
        line += QStringLiteral(" [selected]");
    out.append(line);
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        QVERIFY(child);
        QCOMPARE(child->parent(), iface);
        QCOMPARE(iface->indexOfChild(child), i);
        flatten(child, out, depth + 1);
    }
}

QStringList tree(QWidget* view)
{
    QStringList out;
    flatten(QAccessible::queryAccessibleInterface(view), out);
    return out;
}

QString line(QAccessible::Role role, const QString& rest)
{
    return QString::number(int(role)) + QLatin1Char(' ') + rest;
}

/// The interface of the first part named `name`, depth first.
QAccessibleInterface* find(QAccessibleInterface* iface, const QString& name)
{
    if (!iface)
        return nullptr;
    if (iface->text(QAccessible::Name) == name && iface->object() == nullptr)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* hit = find(iface->child(i), name))
            return hit;
    return nullptr;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

const QDateTime morning(QDate(2030, 3, 4), QTime(10, 42, 5), QTimeZone::utc());

/// One kind: its view made from a fixture, what its tree holds, a change of its model and what
/// the tree holds after it, and the event kinds the change sends (each once).
struct Case {
    std::function<QWidget*(Ticker&)> make;
    QStringList before;
    std::function<void(QWidget*, Ticker&)> change;
    QStringList after;
    QList<QAccessible::Event> events;
};

} // namespace

Q_DECLARE_METATYPE(Case)

class TestAccessibility final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QAccessible::installUpdateHandler(record);
        QAccessible::setActive(true);
        // The bridge switches on once the accessibility bus runs on this private session.
        QDBusConnection::sessionBus().interface()->startService(QStringLiteral("org.a11y.Bus"));
        // Without an active bridge nothing is ever sent and every event check below is void.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 15000);
    }

    void init() { g_sent.clear(); }

    void kinds_data()
    {
        QTest::addColumn<Case>("c");
        using A = QAccessible;
        QTest::newRow("clock") << Case{
            [](Ticker& t) -> QWidget* {
                return new ClockView(timeTestModel(WidgetKind::clock,
                                                   {{"timezone", "UTC"},
                                                    {"use24h", true},
                                                    {"title", "Lisbon"}}),
                                     Qt::blue, t, nullptr);
            },
            {line(A::Clock, "10:42 =10:42"), line(A::StaticText, "Lisbon"),
             line(A::StaticText, "10:42"), line(A::StaticText, "Monday, 4 March")},
            [](QWidget*, Ticker& t) { Q_EMIT t.nowChanged(morning.addSecs(60)); },
            {line(A::Clock, "10:43 =10:43"), line(A::StaticText, "10:43")},
            {A::NameChanged, A::ValueChanged}};
        // The calendar's day is whatever its ticks last said: "%now", "%next" and "%day" stand
        // for its month, the next one and its day of the month.
        const QString now = "%now", next = "%next";
        QTest::newRow("calendar") << Case{
            [](Ticker& t) -> QWidget* {
                return new CalendarView(
                    timeTestModel(WidgetKind::calendar, {{"mondayFirst", true}}), Qt::blue, t,
                    nullptr);
            },
            {line(A::Grouping, now), line(A::Button, "Previous month"),
             line(A::Button, "Next month"), line(A::Table, now), line(A::ColumnHeader, "M"),
             line(A::Cell, "%day [selected]")},
            [](QWidget* v, Ticker&) {
                auto* iface = find(QAccessible::queryAccessibleInterface(v), "Next month");
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            },
            {line(A::Grouping, next), line(A::Button, "Today"), line(A::Table, next)},
            {A::NameChanged, A::ObjectReorder}};
        QTest::newRow("to-do") << Case{
            [](Ticker&) -> QWidget* {
                return new TodoWidget(timeTestModel(WidgetKind::todo,
                                                    {{"items", QStringList{"0|Buy milk",
                                                                           "1|Call Ann"}}}));
            },
            {line(A::Grouping, "To-Do"), line(A::StaticText, "1 left"),
             line(A::Button, "Clear done"), line(A::CheckBox, "Buy milk"),
             line(A::CheckBox, "Call Ann [checked]")},
            [](QWidget* v, Ticker&) {
                auto* iface = find(QAccessible::queryAccessibleInterface(v), "Buy milk");
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            },
            {line(A::StaticText, "0 left"), line(A::CheckBox, "Buy milk [checked]")},
            {A::NameChanged, A::StateChanged}};
        QTest::newRow("calculator") << Case{
            [](Ticker&) -> QWidget* {
                return new CalculatorWidget(timeTestModel(WidgetKind::calculator));
            },
            {line(A::Grouping, "0 =0"), line(A::StaticText, "0"), line(A::Button, "7"),
             line(A::Button, "="), line(A::Button, "C")},
            [](QWidget* v, Ticker&) {
                static_cast<CalculatorWidget*>(v)->press("4");
                static_cast<CalculatorWidget*>(v)->press("2");
            },
            {line(A::Grouping, "42 =42"), line(A::StaticText, "42")},
            {A::NameChanged, A::ValueChanged}};
        QTest::newRow("stopwatch") << Case{
            [](Ticker& t) -> QWidget* {
                return new StopwatchView(timeTestModel(WidgetKind::stopwatch), Qt::blue, t,
                                         nullptr);
            },
            {line(A::Clock, "00:00.00 =00:00.00"), line(A::Button, "Start"),
             line(A::Button, "Reset")},
            [](QWidget* v, Ticker&) { static_cast<StopwatchView*>(v)->startStop(); },
            {line(A::Button, "Stop"), line(A::Button, "Lap")},
            {A::NameChanged}};
        QTest::newRow("countdown") << Case{
            [](Ticker& t) -> QWidget* {
                return new CountdownView(timeTestModel(WidgetKind::countdown,
                                                       {{"title", "Launch"},
                                                        {"target", double(QDateTime(
                                                            QDate(2030, 3, 6), QTime(12, 0),
                                                            QTimeZone::utc())
                                                            .toSecsSinceEpoch())}}),
                                         Qt::blue, t, nullptr);
            },
            {line(A::Grouping, "Launch =2 days 1 hrs 17 min"), line(A::StaticText, "2 days")},
            [](QWidget*, Ticker& t) { Q_EMIT t.nowChanged(morning.addSecs(3600)); },
            {line(A::Grouping, "Launch =2 days 0 hrs 17 min"), line(A::StaticText, "0 hrs")},
            {A::ValueChanged}};
    }

    void kinds()
    {
        QFETCH(Case, c);
        Ticker ticker;
        ticker.setPaused(true); // only the times the test gives
        std::unique_ptr<QWidget> view(c.make(ticker));
        view->resize(260, 220);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        Q_EMIT ticker.nowChanged(morning);
        settle();
        const auto expand = [&](QString want) {
            if (auto* calendar = qobject_cast<CalendarView*>(view.get())) {
                const QDate today = calendar->today();
                const auto header = [](QDate d) {
                    return QLocale().standaloneMonthName(d.month()) + ' ' +
                           QString::number(d.year());
                };
                want.replace("%now", header(today))
                    .replace("%next", header(today.addMonths(1)))
                    .replace("%day", QString::number(today.day()));
            }
            return want;
        };
        for (QString& want : c.before)
            want = expand(want);
        for (QString& want : c.after)
            want = expand(want);
        const QStringList before = tree(view.get());
        for (const QString& want : std::as_const(c.before))
            QVERIFY2(before.contains(want), qPrintable(want + " not in\n" + before.join('\n')));

        // Past the publishing interval, so the change goes out at once.
        QTest::qWait(DescriptionPublisher::leastInterval + 50);
        g_sent.clear();
        c.change(view.get(), ticker);
        settle();
        const QStringList after = tree(view.get());
        for (const QString& want : std::as_const(c.after))
            QVERIFY2(after.contains(want), qPrintable(want + " not in\n" + after.join('\n')));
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
        const qsizetype sent = g_sent.size();
        QVERIFY(sent > 0);
        for (int i = 0; i < 3; ++i) {
            view->repaint();
            settle();
        }
        QCOMPARE(g_sent.size(), sent);
    }

    void aTickingValueIsSaidAtMostOnceASecond()
    {
        Ticker ticker;
        ticker.setPaused(true);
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
        QTRY_VERIFY_WITH_TIMEOUT(values().contains("10:42:10"), 3000);
        QCOMPARE(values().last(), QStringLiteral("10:42:10"));
        QVERIFY(values().size() <= 2);
    }

    void keys_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("lastUsed");
        const int down = Qt::Key_Down, up = Qt::Key_Up, space = Qt::Key_Space,
                  del = Qt::Key_Delete, esc = Qt::Key_Escape;
        QTest::newRow("to-do: Down, Space ticks the first")
            << "todo" << QList<int>{down, space} << "1|a,0|b,1|c" << true;
        QTest::newRow("to-do: Up starts at the last")
            << "todo" << QList<int>{up, space} << "0|a,0|b,0|c" << true;
        QTest::newRow("to-do: Down twice, Delete removes the second")
            << "todo" << QList<int>{down, down, del} << "0|a,1|c" << true;
        QTest::newRow("to-do: Space without a task types")
            << "todo" << QList<int>{space} << "0|a,0|b,1|c" << false;
        QTest::newRow("to-do: Escape leaves the tasks first, then is not ours")
            << "todo" << QList<int>{down, esc, space, esc} << "0|a,0|b,1|c" << false;
        QTest::newRow("calendar: Page Down twice, Page Up")
            << "calendar"
            << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp} << "1" << true;
        QTest::newRow("calculator: Escape clears, then is not ours")
            << "calculator" << QList<int>{Qt::Key_7, esc, esc} << "0" << false;
    }

    void keys()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, keys);
        QFETCH(QString, expected);
        QFETCH(bool, lastUsed);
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

QTEST_MAIN(TestAccessibility)
#include "a11y_contents.moc"
