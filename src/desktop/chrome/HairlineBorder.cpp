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

void HairlineBorder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.12f);
    const double half = 0.75 / 2;
    const QRectF inner = QRectF(rect()).adjusted(half, half, -half, -half);
    painter.setPen(QPen(line, 0.75));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, std::max(0.0, m_radius - half), std::max(0.0, m_radius - half));
}
