#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QDate>
#include <QRectF>
#include <QWidget>

class QKeyEvent;
class Ticker;
class WidgetTicks;

/// The month calendar: a six-week grid with today marked, paged with the chevrons; "Today"
/// returns to the current month. It repaints when the date or the page changes.
class CalendarView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    CalendarView(WidgetModelPtr model, const QColor& accent, QWidget* parent = nullptr);
    CalendarView(WidgetModelPtr model, const QColor& accent, Ticker& ticker, QWidget* parent);
    ~CalendarView() override;

    QDate today() const { return m_today; }
    int monthOffset() const { return m_monthOffset; }
    void setMonthOffset(int offset);
    /// Page Up and Page Down page the months; true when used.
    bool typeKey(const QKeyEvent* event);

    // Where the header's controls were last drawn, for clicks and tests.
    QRectF previousButton() const { return m_previous; }
    QRectF nextButton() const { return m_next; }
    /// Empty while the current month is shown.
    QRectF todayButton() const { return m_todayButton; }

    /// The month's header, the chevrons (and "Today") as buttons, and the days as a table of
    /// weeks with today marked.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::DayOfWeek firstWeekday() const;

    WidgetModelPtr m_model;
    QColor m_accent;
    QDate m_today;
    int m_monthOffset = 0;
    WidgetTicks* m_ticks = nullptr; // child
    QRectF m_previous;
    QRectF m_next;
    QRectF m_todayButton;
};
