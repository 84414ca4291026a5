#include "SymbolTile.h"

#include "SymbolGlyph.h"

#include <QPainter>

SymbolTile::SymbolTile(const QString& symbol, const QString& colourHex, int size,
                       const QString& fallbackText, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_colour(colourHex), m_fallback(fallbackText)
{
    setFixedSize(size, size);
    setToolTip(symbol);
}

void SymbolTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(m_colour));
    const qreal radius = width() * 0.24;
    p.drawRoundedRect(QRectF(rect()), radius, radius);
    const int glyph = int(width() * 0.6);
    const QPixmap mark = SymbolGlyph::pixmap(m_symbol, Qt::white, glyph,
                                             SymbolGlyph::hasGlyphs() ? QString() : m_fallback);
    p.drawPixmap((width() - glyph) / 2, (height() - glyph) / 2, mark);
}
