#include "SymbolGlyph.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace SymbolGlyph {

bool hasGlyphs() { return false; }

QPixmap pixmap(const QString& /*symbol*/, const QColor& colour, int size,
               const QString& fallbackText)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap image(QSize(size, size) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QString letter = fallbackText.trimmed().left(1).toUpper();
    if (!letter.isEmpty()) {
        QFont font = p.font();
        font.setPixelSize(qMax(6, int(size * 0.72)));
        font.setBold(true);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, letter);
    } else {
        // A neutral mark: a small rounded square outline with a dot.
        const qreal inset = size * 0.18;
        const QRectF box(inset, inset, size - 2 * inset, size - 2 * inset);
        QPen pen(colour, qMax(1.0, size / 12.0));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, size * 0.16, size * 0.16);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(box.center(), size * 0.09, size * 0.09);
    }
    return image;
}

QIcon icon(const QString& symbol, const QColor& colour, int size)
{
    return QIcon(pixmap(symbol, colour, size));
}

} // namespace SymbolGlyph
