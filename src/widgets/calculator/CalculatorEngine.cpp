/*
 * Runs a four-function calculator as a state machine driven by one key at a time. Digits, point,
 * sign and backspace edit the display text directly, while computed results go through show, which
 * formats them or switches to the error text. The display is itself the current operand: it is
 * parsed back when an operator, equals or percent needs a number, so calculation goes on with the
 * value as shown.
 */
#include "CalculatorEngine.h"

#include <cmath>

namespace {
const QString minus = QStringLiteral("\u2212");
const QString times = QStringLiteral("\u00D7");
const QString divide = QStringLiteral("\u00F7");
const QString backspace = QStringLiteral("\u232B");
const QString error = QStringLiteral("Error");

int digitCount(const QString& text)
{
    int n = 0;
    for (const QChar c : text)
        n += c.isDigit() ? 1 : 0;
    return n;
}

bool isKnownKey(const QString& key)
{
    for (const QStringList& row : CalculatorEngine::rows()) {
        if (row.contains(key))
            return true;
    }
    return false;
}
} // namespace

const QList<QStringList>& CalculatorEngine::rows()
{
    static const QList<QStringList> keys{
        {QStringLiteral("C"), QStringLiteral("\u00B1"), QStringLiteral("%"), divide},
        {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), times},
        {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), minus},
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("+")},
        {QStringLiteral("0"), QStringLiteral("."), backspace, QStringLiteral("=")},
    };
    return keys;
}

bool CalculatorEngine::isOperator(const QString& key)
{
    return key == QLatin1String("+") || key == minus || key == times || key == divide;
}

double CalculatorEngine::value(const QString& display)
{
    bool ok = false;
    const double v = display.toDouble(&ok); // the C locale, whatever the user's
    return ok && std::isfinite(v) ? v : 0.0;
}

double CalculatorEngine::apply(const QString& op, double a, double b)
{
    if (op == QLatin1String("+"))
        return a + b;
    if (op == minus)
        return a - b;
    if (op == times)
        return a * b;
    if (op == divide)
        return a / b;
    return b;
}

std::optional<QString> CalculatorEngine::format(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    // Ten decimals hide binary noise, so 0.1 + 0.2 gives 0.3. A result of -1e-12 is written as
    // "-0.0000000000", stripped to "-0" and then turned into "0" below.
    QString text = QString::number(x, 'f', 10);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

void CalculatorEngine::show(double x)
{
    // A NaN fails the comparison, so 0 ÷ 0 ends in the error branch just as 1 ÷ 0 does.
    const auto text = std::abs(x) < limit ? format(x) : std::nullopt;
    if (text) {
        display = *text;
    } else {
        display = error;
        stored.reset();
        op.reset();
    }
    fresh = true;
}

void CalculatorEngine::press(const QString& key)
{
    if (!isKnownKey(key))
        return;
    // After an error any known key clears first, and all but C then act on the cleared state: 7
    // shows 7.
    if (display == error) {
        clear();
        if (key == QLatin1String("C"))
            return;
    }
    if (key.size() == 1 && key.at(0).isDigit()) {
        if (fresh) {
            display = key;
        } else if (digitCount(display) >= maxDigits) {
            return;
        } else if (display == QLatin1String("0")) {
            display = key;
        } else if (display == QLatin1String("-0")) {
            // "-0" arises from "0.", the sign key and backspace; a 7 then gives "-7".
            display = QLatin1Char('-') + key;
        } else {
            display += key;
        }
        fresh = false;
    } else if (key == QLatin1String(".")) {
        if (fresh) {
            display = QStringLiteral("0.");
            fresh = false;
        } else if (!display.contains(QLatin1Char('.'))) {
            display += QLatin1Char('.');
        }
    } else if (key == QLatin1String("C")) {
        clear();
    } else if (key == QStringLiteral("\u00B1")) {
        if (display.startsWith(QLatin1Char('-')))
            display.remove(0, 1);
        else if (display != QLatin1String("0"))
            display.prepend(QLatin1Char('-'));
    } else if (key == QLatin1String("%")) {
        show(value(display) / 100);
    } else if (key == backspace) {
        if (fresh)
            return;
        display.chop(1);
        if (display.isEmpty() || display == QLatin1String("-"))
            display = QStringLiteral("0");
    } else if (key == QLatin1String("=")) {
        // With no second number typed the display still holds the first, so 5 + = gives 10.
        if (stored && op)
            show(apply(*op, *stored, value(display)));
        stored.reset();
        op.reset();
        fresh = true;
    } else if (isOperator(key)) {
        // The pending operation is carried out first: 2 + 3 × shows 5 and keeps it as the left
        // operand. Right after an operator key fresh is set, so 2 + × merely swaps the operator.
        if (stored && op && !fresh)
            show(apply(*op, *stored, value(display)));
        // show has already dropped the operands; going on would store the error text as 0.
        if (display == error)
            return;
        stored = value(display);
        op = key;
        fresh = true;
    }
}
