#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

/// Draws symbols by name with the Material Icons font, loaded into the application on first
/// use. Names the table does not hold draw a neutral glyph; without the font file a plain
/// rounded outline stands in, so nothing ever draws as an empty box or as text.
namespace SymbolFont {

/// Where the font file was found; empty when it is not installed.
QString fontPath();
/// The loaded family; empty when the font could not be loaded.
QString family();
/// The symbol font at a size in points (one point is one device-independent pixel).
QFont font(double size);
/// The symbol's glyph as text in the symbol font (the neutral one for unknown names).
QString glyph(const QString& name);
/// Draws the symbol in `rect`, `size` points high, aligned as asked.
void draw(QPainter& painter, const QRectF& rect, const QString& name, const QColor& colour,
          double size, Qt::Alignment alignment = Qt::AlignCenter);
/// A square icon of the symbol in one colour, for menus and buttons.
QIcon icon(const QString& name, const QColor& colour, int size = 16);

} // namespace SymbolFont
