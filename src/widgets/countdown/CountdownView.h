#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "CountdownMath.h"
#include "WidgetModel.h"

#include <QWidget>

class Ticker;
class WidgetTicks;

/// The countdown: days, hours and minutes to the target, then "It's here! 🎉". It works the
/// figures out every second but repaints only when one of them changes (once a minute), and
/// takes no ticks once the target has come.
class CountdownView final : public QWidget {
    Q_OBJECT
public:
    CountdownView(WidgetModelPtr model, const QColor& accent, QWidget* parent = nullptr);
    CountdownView(WidgetModelPtr model, const QColor& accent, Ticker& ticker, QWidget* parent);

    const WidgetTicks* ticks() const { return m_ticks; }
    CountdownMath::Remaining shown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh(const QDateTime& now, bool force);

    WidgetModelPtr m_model;
    QColor m_accent;
    QDateTime m_target;
    CountdownMath::Remaining m_shown;
    WidgetTicks* m_ticks = nullptr; // child
};
