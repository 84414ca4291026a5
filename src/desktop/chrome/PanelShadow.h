#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

/// The soft shadow a widget casts on what lies below it, following its rounded shape, drawn by
/// the panel in a margin of its own around the visible frame. Drawn from one small pre-blurred
/// tile per corner radius and pixel ratio whose corners are kept and whose edges are
/// stretched, so a live resize costs no blurring.
struct PanelShadow final {
    /// The room the shadow needs around the visible frame, on every side.
    static constexpr int margin = 22;
    /// How far the shadow reaches (points), how far it falls below the shape, how dark it is.
    static constexpr double blur = 14;
    static constexpr double offsetY = 5;
    static constexpr double opacity = 0.5;

    /// Draws the shadow of a rounded rectangle `frame` (the visible frame in the window's
    /// coordinates, with `margin` of room around it). Nothing is drawn inside the shape, so a
    /// translucent widget does not show its own shadow through itself.
    static void paint(QPainter& painter, const QRectF& frame, double radius, double ratio);

    /// The whole shadow of a `size` shape at `ratio`, `margin` added on each side: what the
    /// tile stands for, made directly (used for shapes too small for the tile).
    static QImage render(const QSizeF& size, double radius, double ratio);
    /// The side of the square tile's corner pieces, in points.
    static int cornerPiece(double radius);
};
