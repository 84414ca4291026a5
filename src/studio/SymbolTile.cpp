/*
 * Paints a symbol in white on a rounded, coloured square and derives its tooltip and accessible
 * name from the symbol's dotted name.
 */
#include "SymbolTile.h"

#include "SymbolGlyph.h"

#include <QPainter>

SymbolTile::SymbolTile(const QString& symbol, const QString& colourHex, int size,
                       const QString& fallbackText, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_colour(colourHex), m_fallback(fallbackText)
{
    setFixedSize(size, size);
    setToolTip(spokenName(symbol));
    setAccessibleName(spokenName(symbol));
}

QString SymbolTile::spokenName(const QString& symbol)
{
    // The trailing "fill" says how a symbol is drawn, not what it shows.
    QStringList words = symbol.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // "hand.raised.fill" becomes "Hand raised". The last remaining word is kept, so a symbol named
    // just "fill" still reads "Fill".
    while (words.size() > 1 && words.last() == QLatin1String("fill"))
        words.removeLast();
    QString text = words.join(QLatin1Char(' '));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

void SymbolTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(m_colour));
    const qreal radius = width() * 0.24;
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    // Sizes follow the tile: at 40 pixels the corner radius is 9.6 and the glyph is 24 pixels,
    // drawn 8 from the left and top. The fallback text is passed on only when SymbolGlyph reports
    // no glyphs.
    const int glyph = int(width() * 0.6);
    const QPixmap mark = SymbolGlyph::pixmap(m_symbol, Qt::white, glyph,
                                             SymbolGlyph::hasGlyphs() ? QString() : m_fallback);
    p.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2, mark);
}
