/*
 * Draws symbols through `SymbolFont`, or a bold letter when no symbol font is there at all.
 */
#include "SymbolGlyph.h"

#include "symbols/SymbolFont.h"

#include <QGuiApplication>
#include <QPainter>

namespace SymbolGlyph {

bool hasGlyphs()
{
    return !SymbolFont::family().isEmpty();
}

QPixmap pixmap(const QString& symbol, const QColor& colour, int size, const QString& fallbackText)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // At size 24 and ratio 2 this holds 48 by 48 device pixels, while the painter below still
    // works in 0 to 24.
    QPixmap image(QSize(size, size) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QString letter = fallbackText.trimmed().left(1).toUpper();
    if (!hasGlyphs() && !letter.isEmpty()) {
        QFont font = p.font();
        // The letter takes 72 % of the square, cut to whole pixels and never under 6: size 36
        // gives 25, size 8 gives 6 instead of 5.
        font.setPixelSize(qMax(6, int(size * 0.72)));
        font.setBold(true);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, letter);
    } else {
        SymbolFont::draw(p, QRectF(0, 0, size, size), symbol, colour, size);
    }
    return image;
}

QIcon icon(const QString& symbol, const QColor& colour, int size)
{
    return SymbolFont::icon(symbol, colour, size);
}

} // namespace SymbolGlyph
