/*
 * Draws a figure as a ring with a symbol or percentage in the middle and two lines of text below.
 * The value passes through shownValue before it is drawn, so the arc and the percentage start from
 * the same limited number. drawsLike compares the rounded results instead of the raw values, which
 * lets a caller tell a visible change from noise. height and draw use the same fonts and spacing
 * and must change together.
 */
#include "Ring.h"

#include "SystemFormat.h"
#include "symbols/SymbolFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
QFont sized(const QFont& base, double pixels, QFont::Weight weight)
{
    QFont f = base;
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setWeight(weight);
    return f;
}
} // namespace

double Ring::height(const QFont& base)
{
    // The fixed part is 50 + 6 = 56; the two font heights are those of the label and the detail in
    // draw.
    return diameter + spacing + QFontMetricsF(sized(base, 10, QFont::Bold)).height() +
           QFontMetricsF(sized(base, 9, QFont::Normal)).height();
}

namespace {
double shownValue(double value)
{
    // The finite test comes first because std::clamp returns NaN for NaN; infinity also becomes 0,
    // not 1.
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

int arcSixteenths(double value)
{
    // A full ring is 5760 steps, so 0.5 gives 2880, and 0.50005 gives 2880.288, which rounds to
    // the same arc.
    return int(std::lround(shownValue(value) * 360 * 16));
}
} // namespace

bool Ring::drawsLike(const Ring& other) const
{
    // The percentage needs its own test because it can change while the arc does not: 0.28999 and
    // 0.29 both give 1670 steps but read 28% and 29%. Under a symbol no percentage is drawn, so
    // that test is skipped; the last comparison makes sure both rings have the same symbol.
    return arcSixteenths(value) == arcSixteenths(other.value) &&
           (symbol || SystemFormat::percent(shownValue(value)) ==
                          SystemFormat::percent(shownValue(other.value))) &&
           label == other.label && detail == other.detail && color == other.color &&
           symbol == other.symbol;
}

void Ring::draw(QPainter& painter, const QRectF& cell, const QFont& base, const QColor& text,
                const QColor& secondary) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double v = shownValue(value);
    // A pen paints half its width on either side of the path, so the path is inset by 3 and is 44
    // wide; the outer edge of the stroke then measures 50.
    const QRectF circle(cell.center().x() - diameter / 2 + lineWidth / 2,
                        cell.top() + lineWidth / 2, diameter - lineWidth, diameter - lineWidth);
    QColor track = color;
    track.setAlphaF(0.18f);
    painter.setPen(QPen(track, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    if (v > 0) {
        QPen arc(color, lineWidth);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts sixteenths of a degree, anticlockwise from 3 o'clock.
        painter.drawArc(circle, 90 * 16, -arcSixteenths(v));
    }
    const QRectF centre(cell.center().x() - diameter / 2, cell.top(), diameter, diameter);
    if (symbol) {
        SymbolFont::draw(painter, centre, *symbol, text, 13);
    } else {
        // 14 points, smaller when a wide design would spill over the ring ("100%").
        const QString shown = centreText();
        // The space inside the stroke less a small margin: 50 - 12 - 4 = 34.
        const double room = diameter - 2 * lineWidth - 4;
        QFont f = sized(base, 14, QFont::Bold);
        // Each pass measures the font set before it, so 14 is tested first and 9 is the last size
        // set, used even if the text is still too wide.
        for (double size = 13; size >= 9 && QFontMetricsF(f).horizontalAdvance(shown) > room;
             size -= 1)
            f = sized(base, size, QFont::Bold);
        painter.setFont(f);
        painter.setPen(text);
        painter.drawText(centre, Qt::AlignCenter, shown);
    }
    const QFont labelFont = sized(base, 10, QFont::Bold);
    const QFont detailFont = sized(base, 9, QFont::Normal);
    const double labelHeight = QFontMetricsF(labelFont).height();
    // The label starts 56 below the cell's top and the detail directly under it, the same stack
    // that height adds up.
    const QRectF labelRect(cell.left(), cell.top() + diameter + spacing, cell.width(), labelHeight);
    painter.setFont(labelFont);
    painter.setPen(text);
    painter.drawText(labelRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     QFontMetricsF(labelFont).elidedText(label, Qt::ElideRight, cell.width()));
    const QRectF detailRect(cell.left(), labelRect.bottom(), cell.width(),
                            QFontMetricsF(detailFont).height());
    painter.setFont(detailFont);
    painter.setPen(secondary);
    painter.drawText(detailRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     QFontMetricsF(detailFont).elidedText(detail, Qt::ElideRight, cell.width()));
    painter.restore();
}

QString Ring::centreText() const
{
    return symbol ? QString() : SystemFormat::percent(shownValue(value));
}
