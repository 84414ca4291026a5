#pragma once

#include "CodableRect.h"

#include <QList>
#include <QRectF>

#include <optional>

/// Converts between Qt's coordinates (origin top left, y down) and the program's global
/// coordinates (origin bottom left of the first screen, y up), by flipping against the first
/// screen's height.
namespace ScreenCoordinates {

CodableRect fromQt(const QRectF& rect, double firstScreenHeight);
QRectF toQt(const CodableRect& rect, double firstScreenHeight);

/// The first screen's height, or nothing without a screen.
std::optional<double> firstScreenHeight();
/// The main display's visible frame (without panels and docks) in global coordinates.
std::optional<CodableRect> mainVisibleFrame();

/// One screen as Qt scales it: its logical geometry and its device pixels per logical pixel.
/// Qt keeps a screen's top-left corner where it is in device pixels and scales the rest of the
/// screen around it.
struct ScreenScale final {
    QRect geometry;
    double ratio = 1;
    bool operator==(const ScreenScale&) const = default;
};
/// The screens of the running application, in Qt's order.
QList<ScreenScale> screenScales();
/// Each screen's rectangle in the windowing system's device pixels.
QList<QRect> nativeRects(const QList<ScreenScale>& screens);
/// A point given in device pixels (as the X server reports it), in Qt's logical coordinates:
/// scaled by the screen that holds it, or by the nearest screen when none does.
QPointF fromNative(QPointF native, const QList<ScreenScale>& screens);
/// A rectangle in device pixels, in logical coordinates, scaled by the screen of its centre.
QRectF fromNative(const QRectF& native, const QList<ScreenScale>& screens);

} // namespace ScreenCoordinates
