/*
 * Shows the latest battery figures as a ring gauge with a status line. Monitor samples arrive in
 * take, which copies the figures that are drawn and asks for a repaint when they differ; painting
 * and the accessible description both read that copy. Separately, show, hide and model visibility
 * changes meet in reevaluate, which takes or drops this view's single hold on the monitor.
 */
#include "BatteryView.h"

#include "BatteryText.h"
#include "SystemMonitor.h"
#include "symbols/SymbolFont.h"
#include "timeshared/TimePaint.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace TimePaint;

BatteryView::BatteryView(WidgetModelPtr model, const QColor& accent, QWidget* parent)
    : BatteryView(std::move(model), accent, SystemMonitor::shared(), parent)
{
}

BatteryView::BatteryView(WidgetModelPtr model, const QColor& accent, SystemMonitor& monitor,
                         QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_accent(accent),
      m_monitor(monitor)
{
    // Takes over the monitor's present figures, so the first paint need not wait for a signal.
    take(m_monitor.stats());
    connect(&m_monitor, &SystemMonitor::statsChanged, this, &BatteryView::take);
    connect(m_model.get(), &WidgetModel::isVisibleChanged, this, &BatteryView::reevaluate);
}

BatteryView::~BatteryView()
{
    // A view destroyed while on screen still has its hold, and once the base class is being torn
    // down hideEvent no longer reaches this class.
    if (m_holding)
        m_monitor.release();
}

void BatteryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reevaluate();
}

void BatteryView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    reevaluate();
}

void BatteryView::reevaluate()
{
    // The monitor samples only while some widget on screen holds it.
    const bool hold = isVisible() && m_model->isVisible();
    // Several events can report the same state; the flag keeps retain and release in pairs.
    if (hold == m_holding)
        return;
    m_holding = hold;
    if (hold)
        m_monitor.retain();
    else
        m_monitor.release();
}

void BatteryView::take(const SystemStats& stats)
{
    const Shown next{stats.battery, stats.charging, stats.batterySecondsLeft};
    if (next == m_shown)
        return;
    m_shown = next;
    update();
}

AccessibleNode BatteryView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    if (!m_shown.battery) {
        node.name = tr("On power adapter");
        node.children.append(AccessibleNode::text(node.name));
        return node;
    }
    const QString percent = BatteryText::percent(*m_shown.battery);
    const QString status = BatteryText::status(m_shown.charging, m_shown.secondsLeft);
    node.name = percent;
    node.value = percent;
    node.description = status;
    node.children.append(AccessibleNode::text(percent));
    node.children.append(AccessibleNode::text(status));
    return node;
}

void BatteryView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const QColor ink = primary(*this);
    if (!m_shown.battery) {
        const QFont f = sized(font(), 11, QFont::Medium);
        const QString text = tr("On power adapter");
        const double symbol = 22;
        // One line where it fits, else wrapped at the word.
        const QRectF textBox = QFontMetricsF(f).boundingRect(
            QRectF(0, 0, area.width(), area.height()), Qt::AlignCenter | Qt::TextWordWrap, text);
        // Symbol, gap and text are centred as one block: a text 14 high makes 42, which starts 29
        // down in an area 100 high. The text is drawn with the width and flags it was measured
        // with, so it wraps the same way.
        const double block = symbol + 6 + textBox.height();
        const double top = area.top() + std::max(0.0, (area.height() - block) / 2);
        SymbolFont::draw(painter, QRectF(area.left(), top, area.width(), symbol),
                         QStringLiteral("powerplug.fill"), ink, symbol);
        painter.setFont(f);
        painter.setPen(secondary(*this));
        painter.drawText(QRectF(area.left(), top + symbol + 6, area.width(), textBox.height()),
                         Qt::AlignCenter | Qt::TextWordWrap, text);
        return;
    }
    const double charge = *m_shown.battery;
    const QColor colour = BatteryText::colour(charge, m_shown.charging, accent(*this, m_accent));
    const QFont statusFont = sized(font(), 10, QFont::Medium);
    const double statusH = QFontMetricsF(statusFont).height();
    // The largest circle that leaves room for the status line and a gap of 6, but at least 20. A
    // ring of 100 gets a stroke of 8, and the dial is inset by half of that, since the pen
    // straddles its path.
    const double ring = std::max(20.0, std::min(area.width(), area.height() - statusH - 6));
    const double stroke = std::max(4.0, ring * 0.08);
    const QRectF dial(area.center().x() - ring / 2 + stroke / 2, area.top() + stroke / 2,
                      ring - stroke, ring - stroke);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(faded(colour, 0.2), stroke));
    painter.drawEllipse(dial);
    painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap));
    // Angles count sixteenths of a degree, from twelve o'clock, and a negative span runs
    // clockwise. A charge of 0.25 spans -1440 and ends at three o'clock.
    painter.drawArc(dial, 90 * 16, -int(std::round(std::clamp(charge, 0.0, 1.0) * 360 * 16)));

    const QString percent = BatteryText::percent(charge);
    const double inner = dial.width() - 2 * stroke;
    const double size =
        std::min(fittedSize(rounded(22, QFont::Bold), percent, 22, inner * 0.9, 0.3), ring * 0.3);
    const QFont pf = rounded(size, QFont::Bold);
    const QFontMetricsF pm(pf);
    painter.setFont(pf);
    painter.setPen(ink);
    // Text is placed by its baseline, so half the capital height below the centre puts the digits
    // in the middle of the dial.
    const double baseline = dial.center().y() + pm.capHeight() / 2;
    painter.drawText(QPointF(dial.center().x() - pm.horizontalAdvance(percent) / 2, baseline),
                     percent);
    if (m_shown.charging) {
        // Grows with the ring, 8 for a ring of 50, up to 13. Its box ends 2 above the top of the
        // digits.
        const double bolt = std::min(13.0, ring * 0.16);
        SymbolFont::draw(
            painter,
            QRectF(dial.center().x() - bolt, baseline - pm.capHeight() - bolt - 2, 2 * bolt, bolt),
            QStringLiteral("bolt.fill"), colour, bolt);
    }
    painter.setFont(statusFont);
    painter.setPen(secondary(*this));
    const QRectF line(area.left(), area.top() + ring + 6, area.width(), statusH);
    painter.drawText(line, Qt::AlignCenter,
                     QFontMetricsF(statusFont)
                         .elidedText(BatteryText::status(m_shown.charging, m_shown.secondsLeft),
                                     Qt::ElideRight, line.width()));
}
