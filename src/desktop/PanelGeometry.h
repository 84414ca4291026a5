#pragma once

#include "CodableRect.h"
#include "ScreenInfo.h"
#include "WidgetKind.h"

#include <QList>
#include <QPointF>

#include <optional>

/// Snapping, magnets and clamping for moving and resizing widgets, in global coordinates
/// (origin bottom left, y up). Plain functions of their inputs.
namespace PanelGeometry {

struct SnapSettings final {
    bool snapToGrid = true;
    double gridSize = 10;
    bool magneticEdges = true;
};

struct MagnetCandidates final {
    QList<double> x;
    QList<double> y;
};

/// How far a magnet reaches, in points.
inline constexpr double magnetReach = 8;

/// Origin on the grid (halves away from zero) when snapping with a grid over 1; otherwise the
/// rectangle made integral outward.
CodableRect snapOrigin(const CodableRect& r, const SnapSettings& settings);
/// Width and height on the grid, or rounded to whole points.
QSizeF snapSize(double w, double h, const SnapSettings& settings);
/// Edges of the other (visible) widgets, edge to edge and with a gap, then the usable area's
/// insets and centre lines of the screen under `r`.
MagnetCandidates magnetCandidates(const QList<CodableRect>& otherFrames, double gridSize,
                                  const ScreenArrangement& screens, const CodableRect& r);
/// The closest candidate within 8 points; on a tie the later one.
std::optional<double> nearestCandidate(const QList<double>& candidates, double value);
/// The origin a moving frame snaps to (size unchanged): grid, then magnets per axis.
CodableRect snapMovingFrame(const CodableRect& r, const SnapSettings& settings,
                            const QList<CodableRect>& otherFrames,
                            const ScreenArrangement& screens);
/// The visible frame of the first screen containing the point, else the main one, else empty.
CodableRect visibleFrameAt(QPointF point, const ScreenArrangement& screens);
/// Keeps `r` inside `v` (when v has a width); too large ends at v's right or top edge.
QPointF clampOrigin(const CodableRect& r, const CodableRect& v);

/// The smallest size a resize leaves a widget of this kind.
MinimumSize resizeMinimum(WidgetKind kind);
/// The frame after dragging the bottom-right corner of `start` by (dx, dy) (y up), top-left
/// corner fixed: snapped, magnetised, at least the kind's minimum, then limited by the
/// visible frame under the top-left corner.
CodableRect resizeFrame(const CodableRect& start, double dx, double dy, WidgetKind kind,
                        const SnapSettings& settings, const QList<CodableRect>& otherFrames,
                        const ScreenArrangement& screens);

} // namespace PanelGeometry
