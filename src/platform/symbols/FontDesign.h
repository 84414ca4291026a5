#pragma once

#include "ThemeEnums.h"

#include <QFont>
#include <QStringList>

/// The four font designs of a theme on Linux: the application font for `system`; the first
/// installed rounded family of a short list for `rounded` (else the application font); the
/// serif style for `serif`; the fixed-width system font for `mono`.
namespace FontDesign {

/// The rounded families looked for, in order of preference.
QStringList roundedCandidates();
/// The first installed one of `roundedCandidates`; empty when none is.
QString roundedFamily();
/// A font of the design at `size` points (one point is one device-independent pixel).
QFont font(FontStyle style, double size, QFont::Weight weight = QFont::Normal);
/// The point size Qt needs for a font `pixels` device-independent pixels high, so that fonts
/// keep a point size that views may scale.
double pointSizeFor(double pixels);
/// The same design with the size and weight of `base` kept.
QFont apply(FontStyle style, const QFont& base);

} // namespace FontDesign
