/*
 * Fills a rounded rectangle with a translucent colour picked by material and appearance, then lays
 * a white gradient over the same shape.
 */
#include "VisualEffectBackground.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QColor VisualEffectBackground::fill(MaterialStyle material, bool dark)
{
    switch (material) {
    case MaterialStyle::frosted:
        return dark ? QColor(46, 46, 50, 214) : QColor(236, 236, 240, 214);
    case MaterialStyle::dark:
        // The same in both appearances; the dark flag changes just the sheen here.
        return QColor(22, 22, 26, 204);
    case MaterialStyle::liquidGlass:
    case MaterialStyle::glass:
    default:
        return dark ? QColor(36, 36, 40, 178) : QColor(248, 248, 250, 178);
    }
}

void VisualEffectBackground::paint(QPainter& painter, const QRectF& rect, bool dark) const
{
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.fillPath(shape, fill(material, dark));
    // A faint sheen from the top, as light catches a pane of glass.
    QLinearGradient sheen(rect.topLeft(), rect.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, dark ? 22 : 60));
    // On a pane 200 high the sheen fades out at 90, and below that the fill shows alone.
    sheen.setColorAt(0.45, QColor(255, 255, 255, 0));
    painter.fillPath(shape, sheen);
}
