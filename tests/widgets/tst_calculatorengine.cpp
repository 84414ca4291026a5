// The calculator engine, one key at a time, and its keyboard mapping.
#include "calculator/CalculatorEngine.h"
#include "calculator/CalculatorWidget.h"

#include <QTest>

namespace {
// The subtract key is U+2212, while a negative number in the display carries an ASCII hyphen, as
// in "-2".
const QString minus = QStringLiteral("\u2212");

/// Keys separated by spaces; "*" "/" "-" "+/-" "<" stand for ×, ÷, −, ±, ⌫.
CalculatorEngine pressed(const QString& keys)
{
    CalculatorEngine engine;
    // SkipEmptyParts makes pressed("") press nothing and return a new engine.
    for (QString key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (key == QLatin1String("*"))
            key = QStringLiteral("\u00D7");
        else if (key == QLatin1String("/"))
            key = QStringLiteral("\u00F7");
        else if (key == QLatin1String("-"))
            key = minus;
        else if (key == QLatin1String("+/-"))
            key = QStringLiteral("\u00B1");
        else if (key == QLatin1String("<"))
            key = QStringLiteral("\u232B");
        engine.press(key);
    }
    return engine;
}

QString digits(int n, QChar digit = u'9')
{
    return QStringList(n, QString(digit)).join(QLatin1Char(' '));
}
} // namespace

class TestCalculatorEngine final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialState()
    {
        const CalculatorEngine engine;
        QCOMPARE(engine.display, QStringLiteral("0"));
        QVERIFY(!engine.stored && !engine.op && engine.fresh);
        QCOMPARE(CalculatorEngine::rows().size(), 5);
        for (const QStringList& row : CalculatorEngine::rows())
            QCOMPARE(row.size(), 4);
    }

    void sequences_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("pending"); // an operator waits

        // Order and chaining: strictly left to right.
        QTest::newRow("left to right") << "2 + 3 * 4 =" << "20" << false;
        // The second operator first carries out the waiting one, so 5 is shown while × waits.
        QTest::newRow("chain shows partial") << "2 + 3 *" << "5" << true;
        // With no right operand typed, the 2 still on display serves as one: 2 + 2.
        QTest::newRow("display is right operand") << "2 + =" << "4" << false;
        // Only the last operator counts. Were each applied to the displayed value, 6 + 6, then 12
        // − 12, then 0 × 2 would give 0.
        QTest::newRow("operator replaced") << "6 + - * 2 =" << "12" << false;
        QTest::newRow("equals alone") << "5 =" << "5" << false;
        // A second = does not repeat "+ 3", which would give 8.
        QTest::newRow("equals twice") << "2 + 3 = =" << "5" << false;
        QTest::newRow("after result new number") << "2 + 3 = 7" << "7" << false;
        QTest::newRow("result feeds operator") << "2 + 3 = * 4 =" << "20" << false;
        QTest::newRow("subtract negative") << "3 - 5 =" << "-2" << false;

        // Decimals and formatting.
        QTest::newRow("0.1 + 0.2") << ". 1 + . 2 =" << "0.3" << false;
        QTest::newRow("one third") << "1 / 3 =" << "0.3333333333" << false;
        // Results are rounded to ten decimals, not cut off.
        QTest::newRow("two thirds rounds") << "2 / 3 =" << "0.6666666667" << false;
        QTest::newRow("dot twice") << "1 . . 5" << "1.5" << false;
        QTest::newRow("dot starts number") << "." << "0." << false;
        QTest::newRow("tiny negative is zero") << "0 - . 0 0 0 0 0 0 0 0 0 0 0 1 =" << "0" << false;
        QTest::newRow("no grouping") << "1 0 0 0 0 0 0 * 1 0 0 0 =" << "1000000000" << false;

        // Sign.
        QTest::newRow("sign on zero") << "+/-" << "0" << false;
        QTest::newRow("sign then digit") << "C +/- 5" << "5" << false;
        QTest::newRow("sign twice") << "5 +/- +/-" << "5" << false;
        QTest::newRow("negative") << "5 +/-" << "-5" << false;
        // ± turns "0." into "-0.", ⌫ leaves "-0", and the 7 then replaces the zero but keeps the
        // sign.
        QTest::newRow("minus zero digit") << "0 . +/- < 7" << "-7" << false;

        // Percent.
        QTest::newRow("percent") << "5 0 %" << "0.5" << false;
        // The result of % is finished, so a digit starts a new number rather than giving 0.57.
        QTest::newRow("percent then digit") << "5 0 % 7" << "7" << false;
        // % only divides the operand by 100: 10 % is 0.1, not a tenth of the 200, so the sum is
        // 200.1 and not 220.
        QTest::newRow("percent keeps pending") << "2 0 0 + 1 0 % =" << "200.1" << false;

        // Backspace.
        QTest::newRow("backspace to zero") << "5 <" << "0" << false;
        // Removing the last digit takes the sign with it, so no bare "-" is left.
        QTest::newRow("backspace negative") << "5 +/- <" << "0" << false;
        QTest::newRow("backspace on result ignored") << "2 + 3 = <" << "5" << false;
        QTest::newRow("backspace decimal") << "1 . 2 5 <" << "1.2" << false;

        // Errors.
        QTest::newRow("divide by zero") << "7 / 0 =" << "Error" << false;
        QTest::newRow("zero by zero") << "0 / 0 =" << "Error" << false;
        QTest::newRow("after error digit") << "7 / 0 = 5" << "5" << false;
        QTest::newRow("after error no pending") << "7 / 0 = 5 =" << "5" << false;
        QTest::newRow("after error C") << "7 / 0 = C" << "0" << false;
        // The + after 7 / 0 meets the error and is dropped, so 1 starts a new number and = leaves
        // it alone.
        QTest::newRow("error stops chain") << "7 / 0 + 1 =" << "1" << false;
        QTest::newRow("fifteen nines times ten") << digits(15) + " * 1 0 =" << "Error" << false;
        QTest::newRow("fifteen nines fit") << digits(15) + " * 1 =" << "999999999999999" << false;
        // Together with the row above this fixes the limit: 999999999999999 is shown, but a result
        // of 1000000000000000 is already an error.
        QTest::newRow("reaching the limit") << digits(15) + " + 1 =" << "Error" << false;
        QTest::newRow("negative overflow") << digits(15) + " +/- - 1 =" << "Error" << false;

        // Long inputs.
        QTest::newRow("17 digits keep 16") << digits(17, u'1') << QString(16, u'1') << false;
        // The dot does not count towards the 16 digits: the 1 and fifteen 2s fit, the last 2 is
        // dropped.
        QTest::newRow("16 digits with dot") << "1 . " + digits(16, u'2')
                                            << "1." + QString(15, u'2') << false;
        // Sixteen digits can be typed, but the limit on results lies lower, so adding 0 turns them
        // into an error.
        QTest::newRow("16-digit operand over limit") << digits(16) + " + 0 =" << "Error" << false;
        QTest::newRow("zero does not grow") << "0 0 0" << "0" << false;
    }

    void sequences()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(bool, pending);
        const CalculatorEngine engine = pressed(keys);
        QCOMPARE(engine.display, display);
        QCOMPARE(engine.op.has_value(), pending);
        if (display == QLatin1String("Error"))
            QVERIFY(!engine.stored && !engine.op);
    }

    // pressed() translates "*", "-" and "/" before they reach the engine; given raw, they are
    // unknown keys like "x". Comparing whole engines shows that the 12 and the waiting + are
    // untouched.
    void unknownKeysIgnored()
    {
        const CalculatorEngine before = pressed("1 2 +");
        CalculatorEngine after = before;
        for (const char* key : {"x", "*", "-", "/", "", "12", "e", "Error"})
            after.press(QString::fromLatin1(key));
        QCOMPARE(after, before);
    }

    void clearRestoresInitial()
    {
        // Equality with a new engine covers the stored operand and the pending operator, not just
        // the display.
        QCOMPARE(pressed("1 2 + 3 C"), CalculatorEngine{});
        QCOMPARE(pressed("7 / 0 = C"), CalculatorEngine{});
        QVERIFY(pressed("").isClear());
        QVERIFY(!pressed("1").isClear());
    }

    void helpers()
    {
        QCOMPARE(CalculatorEngine::value(QStringLiteral("Error")), 0.0);
        QCOMPARE(CalculatorEngine::value(QStringLiteral("-")), 0.0);
        QCOMPARE(CalculatorEngine::value(QStringLiteral("-2.5")), -2.5);
        // An unknown operator yields the right operand.
        QCOMPARE(CalculatorEngine::apply(QStringLiteral("?"), 3, 4), 4.0);
        QCOMPARE(CalculatorEngine::format(-0.0), QStringLiteral("0"));
        QCOMPARE(CalculatorEngine::format(1e-11), QStringLiteral("0"));
        // Ten decimals are kept, so 3e-10 survives in the last one where 1e-11 became 0, and no
        // exponent is written.
        QCOMPARE(CalculatorEngine::format(3e-10), QStringLiteral("0.0000000003"));
        // NaN yields no text at all, so a caller must handle the empty result.
        QVERIFY(!CalculatorEngine::format(std::numeric_limits<double>::quiet_NaN()));
    }

    void keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("engineKey"); // empty: not taken

        QTest::newRow("digit") << int(Qt::Key_7) << "7" << 0 << "7";
        QTest::newRow("keypad digit") << int(Qt::Key_3) << "3" << int(Qt::KeypadModifier) << "3";
        QTest::newRow("plus") << int(Qt::Key_Plus) << "+" << 0 << "+";
        QTest::newRow("hyphen") << int(Qt::Key_Minus) << "-" << 0 << minus;
        QTest::newRow("star") << int(Qt::Key_Asterisk) << "*" << 0 << "\u00D7";
        QTest::newRow("x") << int(Qt::Key_X) << "x" << 0 << "\u00D7";
        QTest::newRow("slash") << int(Qt::Key_Slash) << "/" << 0 << "\u00F7";
        QTest::newRow("percent") << int(Qt::Key_Percent) << "%" << 0 << "%";
        QTest::newRow("comma") << int(Qt::Key_Comma) << "," << 0 << ".";
        QTest::newRow("return") << int(Qt::Key_Return) << "\r" << 0 << "=";
        QTest::newRow("enter") << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier) << "=";
        QTest::newRow("equals") << int(Qt::Key_Equal) << "=" << 0 << "=";
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << 0 << "\u232B";
        QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b" << 0 << "C";
        QTest::newRow("delete") << int(Qt::Key_Delete) << "" << 0 << "C";
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << 0 << "";
        // Ctrl and Alt make a key not count, although the same digit or plus is taken without them
        // or with the keypad modifier.
        QTest::newRow("ctrl digit") << int(Qt::Key_1) << "1" << int(Qt::ControlModifier) << "";
        QTest::newRow("alt plus") << int(Qt::Key_Plus) << "+" << int(Qt::AltModifier) << "";
        QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << 0 << "";
    }

    void keyboard()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, engineKey);
        const auto mapped =
            CalculatorWidget::keyFor(key, text, Qt::KeyboardModifiers(modifiers));
        // A key that is not taken gives no value, which becomes the empty string the table uses.
        QCOMPARE(mapped.value_or(QString()), engineKey);
    }
};

// keyFor is static and no widget is created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCalculatorEngine)
#include "tst_calculatorengine.moc"
