#include "StatusIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace StatusIcon {
namespace {

/// The glyph in its 1024-unit design space (origin bottom left, y up), as strokes and fills.
void drawGlyph(QPainter& p, bool editing, const QColor& colour, double extraWidth)
{
    QPen pen(colour);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);

    QPainterPath chevron;
    chevron.moveTo(257, 657);
    chevron.lineTo(512, 789);
    chevron.lineTo(767, 657);
    pen.setWidthF(70 + extraWidth);
    p.strokePath(chevron, pen);

    pen.setWidthF(44 + extraWidth);
    const QPointF cells[] = {{309, 203}, {527, 203}, {309, 421}, {527, 421}};
    for (const QPointF& cell : cells) {
        const bool filled = !editing && cell == QPointF(309, 203);
        if (filled) {
            QPainterPath square;
            square.addRoundedRect(QRectF(cell, QSizeF(188, 188)), 46, 46);
            if (extraWidth > 0) {
                QPen rim = pen;
                rim.setWidthF(extraWidth);
                p.strokePath(square, rim);
            }
            p.fillPath(square, colour);
        } else {
            QPainterPath square;
            square.addRoundedRect(QRectF(cell + QPointF(22, 22), QSizeF(144, 144)), 28, 28);
            p.strokePath(square, pen);
        }
    }
}

} // namespace

QImage image(bool editing, int pixels, const QColor& ink, const QColor& rim)
{
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // Design space to image: flip y (the design's origin is bottom left), then the glyph's own
    // placement: scale by width/1024 about the centre, enlarged 1.5 times, shifted down 48.
    const double unit = double(pixels) / 1024.0;
    p.translate(0, pixels);
    p.scale(unit, -unit);
    p.translate(512, 512);
    p.scale(1.5, 1.5);
    p.translate(-512, -560);
    if (rim.alpha() > 0) {
        // About one device pixel of rim on each side, whatever the size.
        const double rimUnits = 2.0 / (unit * 1.5);
        drawGlyph(p, editing, rim, rimUnits);
    }
    drawGlyph(p, editing, ink, 0);
    return out;
}

QImage trayImage(bool editing, int pixels)
{
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // A thin rim alone is lost on a light panel: the plate gives the glyph its own dark ground.
    const QRectF plate(out.rect());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x1E, 0x20));
    p.drawRoundedRect(plate, pixels * 0.18, pixels * 0.18);
    p.drawImage(0, 0, image(editing, pixels, QColor(0xF2, 0xF2, 0xF2), Qt::transparent));
    return out;
}

QIcon icon(bool editing)
{
    QIcon out;
    for (int size : {16, 22, 24, 32, 48, 64})
        out.addPixmap(QPixmap::fromImage(trayImage(editing, size)));
    return out;
}

} // namespace StatusIcon
