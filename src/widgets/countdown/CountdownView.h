#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "CountdownMath.h"
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QWidget>

class Ticker;
class WidgetTicks;

/// The countdown: days, hours and minutes to the target, then "It's here! 🎉". It works the
/// figures out every second but repaints only when one of them changes (once a minute), and
/// takes no ticks once the target has come.
class CountdownView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    CountdownView(WidgetModelPtr model, const QColor& accent, QWidget* parent = nullptr);
    CountdownView(WidgetModelPtr model, const QColor& accent, Ticker& ticker, QWidget* parent);

    const WidgetTicks* ticks() const { return m_ticks; }
    CountdownMath::Remaining shown() const { return m_shown; }

    /// The title, the days, hours and minutes with their units (or the arrival text), the date.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString titleText() const;
    static QString arrivedText() { return tr("It's here! 🎉"); }
    static QStringList unitTexts() { return {tr("days"), tr("hrs"), tr("min")}; }
    void refresh(const QDateTime& now, bool force);

    WidgetModelPtr m_model;
    QColor m_accent;
    QDateTime m_target;
    CountdownMath::Remaining m_shown;
    WidgetTicks* m_ticks = nullptr; // child
};
