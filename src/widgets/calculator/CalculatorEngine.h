#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The pocket four-function calculator behind the calculator widget: a value that takes one
/// key at a time and keeps the display text. Calculations chain left to right (2 + 3 × 4 = is
/// 20). Results of 10^15 or more in magnitude, and anything not finite, show "Error".
struct CalculatorEngine final {
    QString display = QStringLiteral("0");
    /// The left operand waiting for an operator.
    std::optional<double> stored;
    /// The pending operator key: "+", "−", "×" or "÷".
    std::optional<QString> op;
    /// The next digit starts a new number instead of extending the display.
    bool fresh = true;

    bool operator==(const CalculatorEngine&) const = default;

    /// Applies one of the twenty keys of `rows`; any other key is ignored.
    void press(const QString& key);
    /// Sets the display to a result (or "Error") and makes it fresh.
    void show(double x);
    /// Back to the initial state.
    void clear() { *this = CalculatorEngine{}; }
    bool isClear() const { return *this == CalculatorEngine{}; }

    /// The display as a number; 0 when it is not one ("Error", "-").
    static double value(const QString& display);
    /// a op b; b for an unknown operator.
    static double apply(const QString& op, double a, double b);
    /// A result as the display writes it: plain decimal form, at most 10 fraction digits, no
    /// trailing zeros, no grouping, negative zero as "0". Nothing when it cannot be shown.
    static std::optional<QString> format(double x);
    static bool isOperator(const QString& key);

    /// The keys as the widget lays them out: five rows of four.
    static const QList<QStringList>& rows();

    static constexpr double limit = 1e15;
    static constexpr int maxDigits = 16;
};
