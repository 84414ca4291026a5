/*
 * Shows one set of system figures in one of three styles and works out, for the style in use, how
 * little has to be repainted. The configuration's "style" text becomes `m_style`, and comparing,
 * repainting, describing and painting all branch on it. Rings and bars are built anew from the
 * statistics through `StatsLayout` wherever they are needed, so the accessible description and the
 * drawing come from the same lists. `ringCell` places the rings for painting as well as for the
 * changed area, and the two must go on sharing it.
 */
#include "SystemStatsView.h"

#include "Sparkline.h"
#include "SystemColours.h"
#include "SystemFormat.h"
#include "symbols/SymbolFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

SystemStatsView::SystemStatsView(WidgetModelPtr model, SystemMonitor& monitor, const QColor& accent,
                                 QWidget* parent)
    : MonitorView(std::move(model), monitor, false, accent, parent)
{
    // The signal reports later changes, so the first style is read by hand. The parameter `model`
    // has been moved into the base by now, hence `this->model()` on the next line.
    readStyle();
    connect(this->model().get(), &WidgetModel::configChanged, this, &SystemStatsView::readStyle);
}

void SystemStatsView::readStyle()
{
    const auto next =
        StatsLayout::style(model()->text(QStringLiteral("style"), QStringLiteral("rings")));
    // A change to another configuration key ends here without a repaint. `m_styleRead` lets the
    // first call through even when the style equals the member's default, rings; without it the
    // title would not be set for that style.
    if (m_styleRead && next == m_style)
        return;
    m_styleRead = true;
    m_style = next;
    // Both branches set the title, so a switch away from the network style does not leave
    // "Network" standing.
    if (m_style == StatsLayout::Style::network)
        setTitle(QStringLiteral("Network"), QStringLiteral("network"));
    else
        setTitle(std::nullopt);
    update();
}

bool SystemStatsView::differs(const SystemStats& a, const SystemStats& b) const
{
    // Compares the figures the current style depends on, so that network traffic alone does not
    // redraw rings, nor a new processor figure the rates.
    switch (m_style) {
    case StatsLayout::Style::network:
        return a.netIn != b.netIn || a.netOut != b.netOut;
    case StatsLayout::Style::bars:
        if (a.cpuHistory != b.cpuHistory)
            return true;
        // Bars compare the history that feeds their graph first, then the same figures as the
        // rings.
        [[fallthrough]];
    case StatsLayout::Style::rings:
        return a.cpu != b.cpu || a.memUsed != b.memUsed || a.memTotal != b.memTotal ||
               a.diskUsedFraction != b.diskUsedFraction || a.diskFree != b.diskFree ||
               a.battery != b.battery || a.charging != b.charging;
    }
    // Reached for a style no case handles: reporting a change costs a repaint, while reporting
    // none could leave an old picture.
    return true;
}

QRect SystemStatsView::changedArea(const SystemStats& before, const SystemStats& after) const
{
    if (m_style != StatsLayout::Style::rings)
        return MonitorView::changedArea(before, after);
    // Both lists use the same accent and the same light or dark look, so a difference between them
    // comes from the statistics alone.
    const QList<Ring> was = StatsLayout::rings(before, accent(), isDark());
    const QList<Ring> now = StatsLayout::rings(after, accent(), isDark());
    if (was.size() != now.size())
        return rect(); // a battery came or went: every cell moves
    QRectF area;
    for (qsizetype i = 0; i < now.size(); ++i) {
        // `drawsLike` compares the drawing, not the raw figures. The cells must be those
        // `paintRings` draws into, so `body()` has to match the rectangle handed to
        // `paintContent`. If no ring looks different, `area` stays empty and an empty rectangle is
        // returned.
        if (!now.at(i).drawsLike(was.at(i)))
            area |= ringCell(i, now.size(), body());
    }
    // Antialiased edges and text may reach a pixel past the cell.
    return area.isEmpty() ? QRect() : area.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
}

AccessibleNode SystemStatsView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    switch (m_style) {
    case StatsLayout::Style::rings:
        // One text node for a ring: the label as its name, the text in the centre as its value,
        // the detail as its description. Bars below have no description.
        for (const Ring& ring : StatsLayout::rings(stats(), accent(), isDark())) {
            AccessibleNode figure = AccessibleNode::text(ring.label);
            figure.value = ring.centreText();
            figure.description = ring.detail;
            node.children.append(figure);
        }
        break;
    case StatsLayout::Style::bars:
        for (const Bar& bar : StatsLayout::bars(stats(), accent(), isDark())) {
            AccessibleNode figure = AccessibleNode::text(bar.label);
            figure.value = bar.text;
            node.children.append(figure);
        }
        break;
    case StatsLayout::Style::network:
        // The network style is the one that names the group itself; its figures come from
        // `describeRates`.
        node.name = QStringLiteral("Network");
        node.children = describeRates();
        break;
    }
    return node;
}

void SystemStatsView::paintContent(QPainter& painter, const QRectF& body)
{
    switch (m_style) {
    case StatsLayout::Style::rings:
        return paintRings(painter, body);
    case StatsLayout::Style::bars:
        return paintBars(painter, body);
    case StatsLayout::Style::network:
        return paintNetwork(painter, body);
    }
}

void SystemStatsView::paintRings(QPainter& painter, const QRectF& body)
{
    const QList<Ring> rings = StatsLayout::rings(stats(), accent(), isDark());
    for (qsizetype i = 0; i < rings.size(); ++i)
        rings.at(i).draw(painter, ringCell(i, rings.size(), body), font(), primaryText(),
                         secondaryText());
}

QRectF SystemStatsView::ringCell(qsizetype index, qsizetype count, const QRectF& body) const
{
    // `count` must be above 0; `paintRings` and `changedArea` call this from loops over the rings,
    // which an empty list never enters. A body 300 wide with 3 rings gives cells 100 wide, and
    // ring 1 starts 100 from the left.
    const double cellWidth = body.width() / double(count);
    const double height = Ring::height(font());
    // Centres the row vertically. In a body lower than a ring the offset stays 0, so the row
    // starts at the body's top and runs over at the bottom, not into what lies above.
    const double top = body.top() + std::max(0.0, (body.height() - height) / 2);
    return QRectF(body.left() + cellWidth * double(index), top, cellWidth, height);
}

void SystemStatsView::paintBars(QPainter& painter, const QRectF& body)
{
    const QList<Bar> bars = StatsLayout::bars(stats(), accent(), isDark());
    const double rowHeight = Bar::height(font());
    constexpr double spacing = 8;
    constexpr double graphHeight = 24;
    double y = body.top();
    for (const Bar& bar : bars) {
        bar.draw(painter, QRectF(body.left(), y, body.width(), rowHeight), font(), primaryText(),
                 secondaryText());
        // The spacing is added after the last bar too and so separates it from the graph: three
        // bars 20 high leave `y` 84 below the body's top. In a body 100 high the graph then gets
        // the remaining 16, not 24.
        y += rowHeight + spacing;
    }
    // The graph takes its 24 points where they fit, else what is left.
    const double graph = std::min(graphHeight, body.bottom() - y);
    // `graph` is negative when the bars overfill the body; that case and a sliver of up to 2
    // points go without a graph.
    if (graph > 2)
        Sparkline::draw(painter, QRectF(body.left(), y, body.width(), graph), stats().cpuHistory,
                        accent());
}

void SystemStatsView::paintNetwork(QPainter& painter, const QRectF& body)
{
    QFont rateFont = font();
    rateFont.setPixelSize(13);
    rateFont.setWeight(QFont::DemiBold);
    // At least as high as the 16 point symbols, so that a small font does not squeeze them.
    const double lineHeight = std::max(QFontMetricsF(rateFont).height(), 16.0);
    const QRectF row(body.left(), body.center().y() - lineHeight / 2, body.width(), lineHeight);
    constexpr double symbol = 16;
    constexpr double gap = 5;
    painter.setFont(rateFont);
    painter.setPen(primaryText());
    SymbolFont::draw(painter, QRectF(row.left(), row.top(), symbol, row.height()),
                     QStringLiteral("arrow.down.circle.fill"), accent(), symbol);
    // The incoming rate starts 21 points into the row, past the symbol and the gap.
    painter.drawText(row.adjusted(symbol + gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     SystemFormat::transferRate(stats().netIn));
    const QString out = SystemFormat::transferRate(stats().netOut);
    // The outgoing side is laid out from the right edge, so its text is measured in the font it is
    // drawn with. At a width of 60 the arrow starts 60 + 5 + 16 = 81 points before the edge and
    // moves as the text grows or shrinks.
    const double outWidth = QFontMetricsF(rateFont).horizontalAdvance(out);
    painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, out);
    SymbolFont::draw(
        painter, QRectF(row.right() - outWidth - gap - symbol, row.top(), symbol, row.height()),
        QStringLiteral("arrow.up.circle.fill"), SystemColours::orange(isDark()), symbol);
}
