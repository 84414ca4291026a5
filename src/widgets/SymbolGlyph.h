#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

/// The one place forms and Studio turn a symbol name into a picture, so the symbol table of the
/// platform layer can be put behind it in one step.
namespace SymbolGlyph {

/// The symbol drawn in `colour` in a square of `size` pixels; a neutral mark, or the first
/// letter of `fallbackText` when given, for a symbol that has no glyph.
QPixmap pixmap(const QString& symbol, const QColor& colour, int size,
               const QString& fallbackText = {});
QIcon icon(const QString& symbol, const QColor& colour, int size = 16);
/// Whether real glyphs are drawn (and not only the neutral stand-in).
bool hasGlyphs();

} // namespace SymbolGlyph
