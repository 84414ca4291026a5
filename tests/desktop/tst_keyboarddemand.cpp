/*
 * Checks KeyboardDemand::wantsKeys, which answers whether a click on a widget inside a panel calls
 * for the keyboard. The first test is table-driven: its rows carry factories instead of widgets,
 * so the clicked widget is built afresh under a live panel when its row runs. The second test
 * fixes how far up the parents a declaration made with KeyboardDemand::declare is looked for.
 */
#include "KeyboardDemand.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

// Lets the factory be stored in a QVariant, which addColumn and QFETCH need for a column type Qt
// does not know.
Q_DECLARE_METATYPE(std::function<QWidget*(QWidget*)>)

using Make = std::function<QWidget*(QWidget*)>;

class TestKeyboardDemand final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whatTakesTyping_data()
    {
        QTest::addColumn<Make>("make"); // builds under the panel, answers the widget clicked
        QTest::addColumn<bool>("wants");
        QTest::newRow("text field") << Make([](QWidget* p) { return new QLineEdit(p); }) << true;
        QTest::newRow("read-only text field") << Make([](QWidget* p) {
            auto* e = new QLineEdit(p);
            e->setReadOnly(true);
            return e;
        }) << false;
        QTest::newRow("disabled text field") << Make([](QWidget* p) {
            auto* e = new QLineEdit(p);
            e->setEnabled(false);
            return e;
        }) << false;
        QTest::newRow("password field") << Make([](QWidget* p) {
            auto* e = new QLineEdit(p);
            e->setEchoMode(QLineEdit::Password);
            return e;
        }) << true;
        // The mouse press in a text edit lands on its viewport, a child widget, so the answer has
        // to be found by looking at the parent.
        QTest::newRow("editor, its viewport clicked")
            << Make([](QWidget* p) -> QWidget* { return (new QTextEdit(p))->viewport(); }) << true;
        QTest::newRow("read-only editor") << Make([](QWidget* p) -> QWidget* {
            auto* e = new QTextEdit(p);
            e->setReadOnly(true);
            return e->viewport();
        }) << false;
        QTest::newRow("plain editor")
            << Make([](QWidget* p) -> QWidget* { return (new QPlainTextEdit(p))->viewport(); })
            << true;
        QTest::newRow("spin box") << Make([](QWidget* p) { return new QSpinBox(p); }) << true;
        // The combo box itself is handed over, not the line edit inside it, so its editable state
        // must count.
        QTest::newRow("editable combo box") << Make([](QWidget* p) {
            auto* c = new QComboBox(p);
            c->setEditable(true);
            return c;
        }) << true;
        QTest::newRow("combo box") << Make([](QWidget* p) { return new QComboBox(p); }) << false;
        QTest::newRow("button") << Make([](QWidget* p) { return new QPushButton(p); }) << false;
        QTest::newRow("label") << Make([](QWidget* p) { return new QLabel(p); }) << false;
        QTest::newRow("label in a content that declares it wants keys") << Make([](QWidget* p) {
            auto* calculator = new QWidget(p);
            KeyboardDemand::declare(calculator);
            return new QLabel(calculator);
        }) << true;
        // The field's own need for typing outweighs the false declared on its parent.
        QTest::newRow("text field in a part declared not to") << Make([](QWidget* p) {
            auto* part = new QWidget(p);
            KeyboardDemand::declare(part, false);
            return new QLineEdit(part);
        }) << true;
        // The nearest declaration decides: from the label upwards, part's false is met before
        // content's true.
        QTest::newRow("a part declared not to, inside one that does") << Make([](QWidget* p) {
            auto* content = new QWidget(p);
            KeyboardDemand::declare(content);
            auto* part = new QWidget(content);
            KeyboardDemand::declare(part, false);
            return new QLabel(part);
        }) << false;
        QTest::newRow("nothing") << Make([](QWidget*) -> QWidget* { return nullptr; }) << false;
    }
    void whatTakesTyping()
    {
        QFETCH(Make, make);
        QFETCH(bool, wants);
        QWidget panel;
        // Owned by the stack panel, so whatever the factory builds under it is freed after the
        // row, even when a comparison returns early.
        auto* content = new QWidget(&panel);
        QWidget* clicked = make(content);
        panel.show();
        QCOMPARE(KeyboardDemand::wantsKeys(clicked, &panel), wants);
    }

    // Asks about the same label twice. With the panel as the limit, the declaration on outer is
    // out of reach; with a null limit the search climbs past the panel and finds it, which shows
    // that the limit alone made the first answer false.
    void theSearchStopsAtThePanel()
    {
        QWidget outer;
        KeyboardDemand::declare(&outer); // above the panel: not the panel's business
        auto* panel = new QWidget(&outer);
        auto* label = new QLabel(panel);
        outer.show();
        QVERIFY(!KeyboardDemand::wantsKeys(label, panel));
        QVERIFY(KeyboardDemand::wantsKeys(label, nullptr));
    }
};

QTEST_MAIN(TestKeyboardDemand)
#include "tst_keyboarddemand.moc"
