#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

/// A slider over a number range with a fixed step and a value text beside it; values outside
/// the range show at its nearest end. `edited` reports a value the user chose.
class NumberSlider final : public QWidget {
    Q_OBJECT
public:
    using Format = std::function<QString(double)>;

    NumberSlider(double lowest, double highest, double step, Format format = {},
                 QWidget* parent = nullptr);

    double value() const;
    /// Shows `value` (limited to the range) without reporting it.
    void setValue(double value);
    QSlider* slider() const { return m_slider; }
    QString valueText() const;

Q_SIGNALS:
    void edited(double value);

private:
    void updateText();

    double m_lowest;
    double m_step;
    Format m_format;
    QSlider* m_slider;
    QLabel* m_text;
};
