/*
 * Shows the GPU load as a large percentage with the graphics memory beside it and the history
 * below, or a line of status while there is no load figure. New figures arrive through
 * MonitorView, which asks differs whether to repaint and later calls paintContent. statusText
 * chooses between the two displays, and the painting reads the optional load after that check.
 */
#include "GpuView.h"

#include "Sparkline.h"
#include "SystemFormat.h"

#include <QFontMetricsF>
#include <QPainter>

// The true makes MonitorView hold the monitor with retainGPU and releaseGPU instead of the plain
// pair.
GpuView::GpuView(WidgetModelPtr model, SystemMonitor& monitor, const QColor& accent,
                 QWidget* parent)
    : MonitorView(std::move(model), monitor, true, accent, parent)
{
    setTitle(QStringLiteral("GPU"), QStringLiteral("cpu"));
}

bool GpuView::differs(const SystemStats& a, const SystemStats& b) const
{
    // gpuRead counts too: when it turns true while gpu stays empty, the status text changes
    // although the figures do not.
    return a.gpu != b.gpu || a.gpuRead != b.gpuRead || a.gpuMemory != b.gpuMemory ||
           a.gpuHistory != b.gpuHistory;
}

QString GpuView::statusText() const
{
    if (stats().gpu)
        return {};
    return stats().gpuRead ? noGpuText() : readingText();
}

AccessibleNode GpuView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = QStringLiteral("GPU");
    if (!stats().gpu) {
        node.children.append(AccessibleNode::text(readingText()));
        return node;
    }
    node.value = SystemFormat::percent(*stats().gpu);
    node.children.append(AccessibleNode::text(node.value));
    if (stats().gpuMemory > 0)
        node.children.append(AccessibleNode::text(SystemFormat::memorySize(stats().gpuMemory)));
    return node;
}

void GpuView::paintContent(QPainter& painter, const QRectF& body)
{
    // An empty status means stats().gpu holds a value, which the dereference below relies on.
    if (const QString status = statusText(); !status.isEmpty()) {
        QFont f = font();
        f.setPixelSize(12);
        painter.setFont(f);
        painter.setPen(secondaryText());
        painter.drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, status);
        return;
    }
    QFont big = font();
    big.setPixelSize(26);
    big.setWeight(QFont::DemiBold);
    const QFontMetricsF bigMetrics(big);
    const QString percent = SystemFormat::percent(*stats().gpu);
    // drawText with a point takes the baseline, not the top, so the ascent is added. The smaller
    // memory text shares this baseline.
    const double baseline = body.top() + bigMetrics.ascent();
    painter.setFont(big);
    painter.setPen(primaryText());
    painter.drawText(QPointF(body.left(), baseline), percent);
    if (stats().gpuMemory > 0) {
        QFont small = font();
        small.setPixelSize(11);
        painter.setFont(small);
        painter.setPen(secondaryText());
        // In a body 150 wide with a percentage 52 wide, the memory text has 150 - 52 - 6 = 92
        // before it is elided.
        const QString memory = QFontMetricsF(small).elidedText(
            SystemFormat::memorySize(stats().gpuMemory), Qt::ElideRight,
            std::max(0.0, body.width() - bigMetrics.horizontalAdvance(percent) - 6));
        painter.drawText(QPointF(body.left() + bigMetrics.horizontalAdvance(percent) + 6, baseline),
                         memory);
    }
    const double top = body.top() + bigMetrics.height() + 4;
    const QRectF graph(body.left(), top, body.width(), body.bottom() - top);
    if (graph.height() > 2)
        Sparkline::draw(painter, graph, stats().gpuHistory, accent());
}
