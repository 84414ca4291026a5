#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "TimeProgress.h"
#include "WidgetModel.h"

#include <QWidget>

class Ticker;
class WidgetTicks;

/// How far through the day, week, month and year: a label, a percent and a bar each. It
/// repaints only when a percent, a label or a bar's filled length in pixels changes.
class ProgressView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    ProgressView(WidgetModelPtr model, const QColor& accent, QWidget* parent = nullptr);
    ProgressView(WidgetModelPtr model, const QColor& accent, Ticker& ticker, QWidget* parent);

    const QList<TimeProgress::Row>& rows() const { return m_rows; }

    /// One progress bar per row, named by its label, its value the percent drawn.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh(const QDateTime& now);
    /// What a paint would show for these rows at the current size.
    QStringList shownState(const QList<TimeProgress::Row>& rows) const;
    double barWidth() const;

    WidgetModelPtr m_model;
    QColor m_accent;
    QList<TimeProgress::Row> m_rows;
    QStringList m_shown;
    WidgetTicks* m_ticks = nullptr; // child
};
