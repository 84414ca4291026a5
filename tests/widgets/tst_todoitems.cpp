// The to-do list's entry format and its edits.
#include "todo/TodoItems.h"

#include <QTest>

// Checks the functions that turn stored strings into tasks and back, and those that edit a whole
// list of such strings. An element is "0|" for open or "1|" for done, followed by the text;
// anything else is read as an open task. Qt Test calls the slots one by one, running the read and
// add checks once per row of their data tables. The slots share no state, so each can run alone.
class TestTodoItems final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");

        QTest::newRow("open") << "0|Buy milk" << false << "Buy milk" << "0|Buy milk";
        QTest::newRow("done") << "1|Call Ann" << true << "Call Ann" << "1|Call Ann";
        QTest::newRow("done empty") << "1|" << true << "" << "1|";
        QTest::newRow("open empty") << "0|" << false << "" << "0|";
        // Only the bar right after the digit separates; later ones belong to the text.
        QTest::newRow("bar in text") << "0|a|b|" << false << "a|b|" << "0|a|b|";
        // Without the prefix the whole element is the task's text.
        QTest::newRow("no prefix") << "Hello" << false << "Hello" << "0|Hello";
        QTest::newRow("one character") << "x" << false << "x" << "0|x";
        QTest::newRow("empty") << "" << false << "" << "0|";
        // Only 0 and 1 count as a state, so the "2|" stays in the text and writing puts "0|"
        // before it.
        QTest::newRow("other digit") << "2|later" << false << "2|later" << "0|2|later";
        QTest::newRow("digit without bar") << "1 apple" << false << "1 apple" << "0|1 apple";
        QTest::newRow("bar first") << "|x" << false << "|x" << "0||x";
        QTest::newRow("spaces kept") << "1|  padded  " << true << "  padded  "
                                     << "1|  padded  ";
    }
    void read()
    {
        // QFETCH finds a column by the variable's name and type, so a rename here must also be
        // made in read_data().
        QFETCH(QString, element);
        QFETCH(bool, done);
        QFETCH(QString, text);
        QFETCH(QString, written);
        const TodoItem item = TodoItems::read(element);
        QCOMPARE(item.done, done);
        QCOMPARE(item.text, text);
        QCOMPARE(TodoItems::write(item), written);
        // Written once, read again, it stays the same task.
        QCOMPARE(TodoItems::read(written), item);
    }

    void edits()
    {
        const QStringList list{"0|a", "1|b", "c", "1|d", "0|e"};
        const QList<TodoItem> items = TodoItems::readAll(list);
        // a, c and e are open; "c" counts although it has no prefix.
        QCOMPARE(TodoItems::openCount(items), 3);
        QVERIFY(TodoItems::anyDone(items));
        QVERIFY(!TodoItems::anyDone(TodoItems::readAll({"0|a", "b"})));

        // Every edit rewrites the whole list with prefixes.
        QCOMPARE(TodoItems::toggled(list, 0), (QStringList{"1|a", "1|b", "0|c", "1|d", "0|e"}));
        QCOMPARE(TodoItems::toggled(list, 1), (QStringList{"0|a", "0|b", "0|c", "1|d", "0|e"}));
        QCOMPARE(TodoItems::toggled(list, 2), (QStringList{"0|a", "1|b", "1|c", "1|d", "0|e"}));
        QCOMPARE(TodoItems::removed(list, 4), (QStringList{"0|a", "1|b", "0|c", "1|d"}));
        QCOMPARE(TodoItems::clearedDone(list), (QStringList{"0|a", "0|c", "0|e"}));
        // Out of range: nothing but the rewrite.
        const QStringList rewritten{"0|a", "1|b", "0|c", "1|d", "0|e"};
        // Five entries end at index 4, so 5 is the first index past the end.
        QCOMPARE(TodoItems::toggled(list, 5), rewritten);
        QCOMPARE(TodoItems::removed(list, -1), rewritten);
        QCOMPARE(TodoItems::clearedDone({}), QStringList());
    }

    void add_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QString>("added"); // empty: nothing added

        QTest::newRow("plain") << "Water plants" << "0|Water plants";
        QTest::newRow("trimmed") << " \t Water \t " << "0|Water";
        QTest::newRow("inner spaces kept") << "a  b" << "0|a  b";
        QTest::newRow("spaces only") << "   " << "";
        QTest::newRow("tabs only") << "\t\t" << "";
        QTest::newRow("empty") << "" << "";
        // Only spaces and tabs are trimmed.
        QTest::newRow("newline kept") << "\nx" << "0|\nx";
        // A draft is plain text and is not parsed: its "1|" must not mark the new task as done.
        QTest::newRow("prefix-like text") << "1|not done" << "0|1|not done";
    }
    void add()
    {
        QFETCH(QString, draft);
        QFETCH(QString, added);
        const QStringList before{"1|first", "second"};
        const auto after = TodoItems::added(before, draft);
        // A blank draft gives an empty result, which must not be dereferenced below, hence the
        // early return.
        if (added.isEmpty()) {
            QVERIFY(!after);
            return;
        }
        QVERIFY(after);
        // The new task goes last, and adding also gives the older "second" its prefix.
        QCOMPARE(*after, (QStringList{"1|first", "0|second", added}));
    }

    // A list of thousands reads, counts and edits whole.
    void largeList()
    {
        QStringList list;
        // Odd numbers are done and even ones open, 2500 of each.
        for (int i = 0; i < 5000; ++i)
            list << (i % 2 ? QStringLiteral("1|task %1") : QStringLiteral("0|task %1")).arg(i);
        const QStringList toggled = TodoItems::toggled(list, 4999);
        QCOMPARE(toggled.size(), 5000);
        QCOMPARE(toggled.last(), QStringLiteral("0|task 4999"));
        // Entry 4999 is odd, so toggling reopens it: 2500 + 1 open tasks.
        QCOMPARE(TodoItems::openCount(TodoItems::readAll(toggled)), 2501);
        // This clears the untoggled list, so 2500 remain, not 2501.
        QCOMPARE(TodoItems::clearedDone(list).size(), 2500);
    }
};

// Only strings and lists are tested, so the application object needs no GUI.
QTEST_GUILESS_MAIN(TestTodoItems)
#include "tst_todoitems.moc"
