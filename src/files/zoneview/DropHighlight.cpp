/*
 * Paints a translucent rounded rectangle with an outline over its whole area and lets mouse events
 * through to what lies below. Both setters just store their value and ask for a repaint.
 */
#include "DropHighlight.h"

#include <QPainter>

DropHighlight::DropHighlight(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void DropHighlight::setAccent(const QColor& accent)
{
    m_accent = accent;
    update();
}

void DropHighlight::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void DropHighlight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr double stroke = 2.5;
    // Stroked inside: the line's outer edge follows the zone's rounded outline.
    const QRectF r = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QColor fill = m_accent;
    fill.setAlphaF(0.12f);
    painter.setBrush(fill);
    painter.setPen(QPen(m_accent, stroke));
    // The line's middle lies 1.25 inside the edge, so a radius of 22 is drawn as 20.75; radii
    // below 1.25 become 0.
    const double radius = std::max(0.0, m_radius - stroke / 2);
    painter.drawRoundedRect(r, radius, radius);
}
