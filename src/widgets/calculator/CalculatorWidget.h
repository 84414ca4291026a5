#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "CalculatorEngine.h"
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QWidget>

#include <optional>

class QKeyEvent;

/// The calculator on the desktop: the display over five rows of four keys, all drawn here; the
/// engine does the arithmetic. A click on it gives its panel the keyboard, and then digits,
/// the operators (+ - * / x %), "." or ",", Return, Enter or "=", Backspace and Delete or
/// Escape work as the keys do. Escape on a cleared calculator hands the keyboard back. Too
/// small for its keys, it shows the display alone and works from the keyboard.
class CalculatorWidget final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    explicit CalculatorWidget(WidgetModelPtr model, QWidget* parent = nullptr);
    ~CalculatorWidget() override;

    const CalculatorEngine& engine() const { return m_engine; }
    /// The key of the engine a typed key stands for, if any.
    static std::optional<QString> keyFor(int key, const QString& text,
                                         Qt::KeyboardModifiers modifiers);
    /// Where a key is drawn.
    QRectF keyRect(const QString& key) const;
    QRectF displayRect() const;
    /// The display's type size now: 30 pixels, less for a long number, never under 40 %.
    double displayPixels() const;
    /// Presses a key as a click does.
    void press(const QString& key);
    /// A typed key; true when the calculator used it.
    bool typeKey(QKeyEvent* event);

    /// Shorter keys than this cannot be read: the calculator shows its display alone.
    bool isCompact() const;

    /// The display as text and the keys as buttons.
    AccessibleNode describe() const override;

    static constexpr double keyGap = 5;
    static constexpr double leastKeyHeight = 18;
    static constexpr double displayGap = 6;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString keyAt(QPointF point) const;
    double displayHeight() const;

    WidgetModelPtr m_model; // shared with the store
    CalculatorEngine m_engine;
    QString m_pressed;
};
