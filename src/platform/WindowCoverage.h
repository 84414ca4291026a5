#pragma once

#include <QList>
#include <QRect>

/// The arithmetic of whether a window can be seen at all, in one coordinate space.
namespace WindowCoverage {

/// Whether no part of `window` that lies on some monitor stays uncovered by the windows
/// stacked above it. Parts off every monitor (beyond the screens, or in the gaps between
/// monitors of different sizes) count as unseen; a window wholly off the monitors is covered.
bool isCovered(const QRect& window, const QList<QRect>& above, const QList<QRect>& monitors);

} // namespace WindowCoverage
