#pragma once

#include <QPoint>
#include <QPointF>

#include <optional>

/// Where the pointer is on the desktop, globally, in Qt's logical coordinates. Over a panel
/// drawn as a layer surface, XWayland never sees the pointer, so Qt's own position is the one
/// it last had over an X11 window; the surface's events tell where it is then.
namespace PointerPosition {

/// The position over one of our layer surfaces when the pointer is over one, Qt's otherwise.
QPoint choose(const std::optional<QPointF>& overLayerSurface, QPoint qtPosition);

/// The pointer's global position now, for menus and anything else opened "where the pointer
/// is".
QPoint global();

} // namespace PointerPosition
