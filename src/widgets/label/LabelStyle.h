#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

/// How the text label reads its entries and fits its text.
namespace LabelStyle {

/// "light", "regular", "bold", "black" exactly; anything else is bold.
QFont::Weight weight(const QString& text);
/// "left" leading, "right" trailing, anything else centred; vertically centred always.
Qt::Alignment alignment(const QString& text);
/// A non-empty "colorHex" read as a colour string (mid grey when it is none); empty gives
/// `automatic`.
QColor colour(const QString& hex, const QColor& automatic);
/// The largest pixel size from `pixels` down to a fifth of it at which `text` in `font`,
/// wrapped at word boundaries, fits `area`; the fifth when nothing larger does.
double fittedPixels(const QString& text, const QFont& font, const QSizeF& area, double pixels);

constexpr double minimumScale = 0.2;

} // namespace LabelStyle
