#include "PanelShadow.h"

#include "ImageBackground.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

int PanelShadow::cornerPiece(double radius)
{
    // The corner arc, plus the blur's reach on either side of it and the offset below it.
    return margin + int(std::ceil(std::max(0.0, radius) + blur + offsetY));
}

QImage PanelShadow::render(const QSizeF& size, double radius, double ratio)
{
    const QSizeF whole(size.width() + 2 * margin, size.height() + 2 * margin);
    QImage image((whole * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(1);
    const QRectF shape(margin * ratio, margin * ratio, size.width() * ratio, size.height() * ratio);
    const double r = std::max(0.0, radius) * ratio;
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath cast;
        cast.addRoundedRect(shape.translated(0, offsetY * ratio), r, r);
        p.fillPath(cast, QColor(0, 0, 0, int(std::lround(255 * opacity))));
    }
    image = ImageBackground::blurred(image, blur * ratio);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        QPainterPath hole;
        hole.addRoundedRect(shape, r, r);
        p.fillPath(hole, Qt::black);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

void PanelShadow::paint(QPainter& painter, const QRectF& frame, double radius, double ratio)
{
    const QRectF outer = frame.adjusted(-margin, -margin, margin, margin);
    const double c = cornerPiece(radius);
    if (outer.width() < 2 * c + 1 || outer.height() < 2 * c + 1) {
        // Too small for the tile: made whole, which is cheap at this size.
        const QImage whole = render(frame.size(), radius, ratio);
        painter.drawImage(outer, whole, QRectF(QPointF(0, 0), QSizeF(whole.size())));
        return;
    }
    // One tile per radius and ratio for the life of the process: a handful of themes.
    static QHash<QString, QImage> tiles;
    const QString key = QString::number(radius) + QLatin1Char('@') + QString::number(ratio);
    auto it = tiles.find(key);
    if (it == tiles.end()) {
        const double side = 2 * c + 1 - 2 * margin;
        it = tiles.insert(key, render(QSizeF(side, side), radius, ratio));
    }
    const QImage& tile = *it;
    const double t = 2 * c + 1; // the tile's side in points
    const double px = ratio;
    // Source and target edges of the three columns and rows.
    const double sx[4] = {0, c * px, (c + 1) * px, t * px};
    const double tx[4] = {outer.left(), outer.left() + c, outer.right() - c, outer.right()};
    const double ty[4] = {outer.top(), outer.top() + c, outer.bottom() - c, outer.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1)
                continue; // inside the shape: nothing
            const QRectF target(QPointF(tx[col], ty[row]), QPointF(tx[col + 1], ty[row + 1]));
            const QRectF source(QPointF(sx[col], sx[row]), QPointF(sx[col + 1], sx[row + 1]));
            painter.drawImage(target, tile, source);
        }
    }
}
