/*
 * Draws one rounded outline over its whole area, either a faint line in the text colour or a focus
 * ring, and hides itself when neither applies. A valid ring colour takes precedence over the
 * hairline.
 */
#include "HairlineBorder.h"

#include <QPainter>

HairlineBorder::HairlineBorder(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HairlineBorder::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void HairlineBorder::setFocusRing(const QColor& colour)
{
    if (colour == m_ring)
        return;
    m_ring = colour;
    setVisible(m_hairline || m_ring.isValid());
    update();
}

void HairlineBorder::setHairline(bool on)
{
    m_hairline = on;
    setVisible(m_hairline || m_ring.isValid());
    update();
}

void HairlineBorder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.12f);
    const double width = m_ring.isValid() ? 2 : 0.75;
    if (m_ring.isValid())
        line = m_ring;
    const double half = width / 2;
    // A pen straddles its path, so the path moves in by half the width: a 2-point ring is inset by
    // 1 and a radius of 22 becomes 21.
    const QRectF inner = QRectF(rect()).adjusted(half, half, -half, -half);
    painter.setPen(QPen(line, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, std::max(0.0, m_radius - half), std::max(0.0, m_radius - half));
}
