#pragma once

#include "MonitorView.h"
#include "StatsLayout.h"

/// The system stats widget: a row of rings, bars with a processor graph, or the network rates,
/// as its "style" says.
class SystemStatsView final : public MonitorView {
    Q_OBJECT
public:
    SystemStatsView(WidgetModelPtr model, SystemMonitor& monitor, const QColor& accent,
                    QWidget* parent = nullptr);

    StatsLayout::Style style() const { return m_style; }

    AccessibleNode describe() const override;

protected:
    bool differs(const SystemStats& before, const SystemStats& after) const override;
    /// Rings: only the cells whose drawing changes.
    QRect changedArea(const SystemStats& before, const SystemStats& after) const override;
    void paintContent(QPainter& painter, const QRectF& body) override;

private:
    void readStyle();
    void paintRings(QPainter& painter, const QRectF& body);
    /// The cell of ring `index` of `count` in `body`.
    QRectF ringCell(qsizetype index, qsizetype count, const QRectF& body) const;
    void paintBars(QPainter& painter, const QRectF& body);
    void paintNetwork(QPainter& painter, const QRectF& body);

    StatsLayout::Style m_style = StatsLayout::Style::rings;
    bool m_styleRead = false;
};
