/*
 * Draws one row from a label, a capsule track and a value text; the two text columns have fixed
 * widths and the track takes the rest. draw gets the coloured part from filledWidth, and height
 * measures the same text font that draw sets, so a caller can reserve a matching row.
 */
#include "Bar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
QFont sized(const QFont& base, double pixels, QFont::Weight weight)
{
    QFont f = base;
    // Qt rejects a pixel size of 0 or less, so small sizes end at 1; 9.5 rounds to 10.
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setWeight(weight);
    return f;
}
} // namespace

double Bar::height(const QFont& base)
{
    return std::max(QFontMetricsF(sized(base, 10, QFont::DemiBold)).height(), trackHeight);
}

double Bar::filledWidth(double trackWidth) const
{
    // std::clamp would pass NaN through, so a value that is not finite counts as 0. On a track 90
    // wide, 0.5 fills 45 and 1.7 fills 90.
    const double v = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    return std::max(0.0, trackWidth) * v;
}

void Bar::draw(QPainter& painter, const QRectF& row, const QFont& base, const QColor& primary,
               const QColor& secondary) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont labelFont = sized(base, 9, QFont::Black);
    const QFont textFont = sized(base, 10, QFont::DemiBold);
    painter.setFont(labelFont);
    painter.setPen(secondary);
    painter.drawText(QRectF(row.left(), row.top(), labelWidth, row.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    const double trackLeft = row.left() + labelWidth + spacing;
    // A row 200 wide leaves 200 - 30 - 64 - 16 = 90 for the track; a row under 110 gets 0 rather
    // than a negative width.
    const double trackWidth = std::max(0.0, row.width() - labelWidth - textWidth - 2 * spacing);
    const QRectF track(trackLeft, row.center().y() - trackHeight / 2, trackWidth, trackHeight);
    QColor faint = color;
    faint.setAlphaF(0.18f);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, trackHeight / 2, trackHeight / 2);
    painter.fillPath(trackPath, faint);
    const double filled = filledWidth(trackWidth);
    if (filled > 0) {
        QPainterPath fill;
        // A fill 2 wide gets a horizontal radius of 1 instead of 3, so its rounded ends do not
        // overlap.
        fill.addRoundedRect(QRectF(track.left(), track.top(), filled, trackHeight),
                            std::min(trackHeight / 2, filled / 2), trackHeight / 2);
        painter.fillPath(fill, color);
    }
    painter.setFont(textFont);
    painter.setPen(primary);
    painter.drawText(QRectF(row.right() - textWidth, row.top(), textWidth, row.height()),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}
