#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

/// Where the tray popover opens: beside its anchor (the tray icon, or the pointer when the tray
/// gives no geometry), below it when the anchor is in the upper half of the screen and above it
/// otherwise, centred on it across, and kept wholly on the screen's available area.
namespace PopoverPlacement {

/// The popover's top-left corner, in the same coordinates as `anchor` and `available`.
QPoint topLeft(const QRect& anchor, const QSize& popover, const QRect& available);

/// The largest size that fits `available` with a margin, no larger than `wanted`.
QSize fitted(const QSize& wanted, const QRect& available);

} // namespace PopoverPlacement
