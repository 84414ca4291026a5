/*
 * A single line is kept with its white space collapsed, then measured at full size and scaled to
 * the current width at each paint. The fitted size is not stored, so a resize needs no extra
 * bookkeeping.
 */
#include "BigLine.h"

#include "symbols/FontDesign.h"

#include <QFontMetricsF>
#include <QPainter>

BigLine::BigLine(QWidget* parent) : QWidget(parent), DescribedView(this) {}

AccessibleNode BigLine::describe() const
{
    AccessibleNode node = AccessibleNode::text(m_text);
    node.value = m_text;
    return node;
}

void BigLine::setText(const QString& text)
{
    // Line breaks and tabs would not show on one line anyway.
    QString line = text.simplified();
    // Compared after simplifying, so texts that differ only in spacing cause no repaint.
    if (line == m_text)
        return;
    m_text = line;
    update();
}

void BigLine::setColour(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

QFont BigLine::fontAt(double points) const
{
    QFont f = FontDesign::font(FontStyle::rounded, points, QFont::Bold);
    return f;
}

double BigLine::fittedSize(double width) const
{
    const double natural = QFontMetricsF(fontAt(size)).horizontalAdvance(m_text);
    if (natural <= width || natural <= 0)
        return size;
    // Assumes width grows in step with size: 400 wide text in 200 gives 40 * 200 / 400 = 20. At
    // 2000 wide that would be 4, so the floor of 12 applies and painting cuts the rest.
    return std::max(size * shrinkLimit, size * width / natural);
}

void BigLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double points = fittedSize(width());
    const QFont f = fontAt(points);
    painter.setFont(f);
    painter.setPen(m_colour.isValid() ? m_colour : palette().color(QPalette::WindowText));
    const QString shown = QFontMetricsF(f).elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
}
