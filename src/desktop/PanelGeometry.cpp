/*
 * Computes where a dragged or resized frame ends up, from the raw frame, the settings, the other
 * widgets' frames and the screens. Both paths snap to the grid first, then let a magnet within
 * reach replace the grid's result on its axis. Moving changes the origin alone; resizing holds the
 * top-left corner and applies the minimum size and the screen limit last. No state is kept between
 * calls.
 */
#include "PanelGeometry.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace PanelGeometry {
namespace {
bool gridOn(const SnapSettings& s) { return s.snapToGrid && s.gridSize > 1; }
double onGrid(double v, double g) { return std::round(v / g) * g; }
bool intersects(const CodableRect& a, const CodableRect& b)
{
    // Strict comparisons: rectangles that merely share an edge do not intersect, and an empty one
    // intersects nothing.
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.minX() < b.maxX() && b.minX() < a.maxX()
        && a.minY() < b.maxY() && b.minY() < a.maxY();
}
bool contains(const CodableRect& r, QPointF p)
{
    // The maximum edges are excluded, so a point on the border between two adjoining screens
    // belongs to one of them.
    return p.x() >= r.minX() && p.x() < r.maxX() && p.y() >= r.minY() && p.y() < r.maxY();
}
} // namespace

CodableRect snapOrigin(const CodableRect& r, const SnapSettings& settings)
{
    if (gridOn(settings))
        return {onGrid(r.x, settings.gridSize), onGrid(r.y, settings.gridSize), r.w, r.h};
    // Floors the near edges and ceils the far ones, so the result covers `r`: x 10.4 with width 20
    // becomes x 10 with width 21, because the far edge 30.4 goes up to 31.
    const double x = std::floor(r.minX());
    const double y = std::floor(r.minY());
    return {x, y, std::ceil(r.maxX()) - x, std::ceil(r.maxY()) - y};
}

QSizeF snapSize(double w, double h, const SnapSettings& settings)
{
    if (gridOn(settings))
        return {onGrid(w, settings.gridSize), onGrid(h, settings.gridSize)};
    return {std::round(w), std::round(h)};
}

MagnetCandidates magnetCandidates(const QList<CodableRect>& otherFrames, double gridSize,
                                  const ScreenArrangement& screens, const CodableRect& r)
{
    MagnetCandidates out;
    // With a grid finer than 10 the gap between neighbours stays 10; a coarser grid widens it to
    // one cell.
    const double gap = std::max(10.0, gridSize);
    out.x.reserve(otherFrames.size() * 4 + 3);
    out.y.reserve(otherFrames.size() * 4 + 3);
    for (const CodableRect& g : otherFrames) {
        // For a neighbour spanning 100 to 200 with a gap of 10, the x candidates are 100, 200, 210
        // and 90.
        out.x << g.minX() << g.maxX() << g.maxX() + gap << g.minX() - gap;
        out.y << g.minY() << g.maxY() << g.maxY() + gap << g.minY() - gap;
    }
    const ScreenInfo* screen = nullptr;
    for (const ScreenInfo& s : screens.screens) {
        if (intersects(s.frame, r)) {
            screen = &s;
            break;
        }
    }
    if (!screen)
        screen = screens.mainScreen();
    if (screen) {
        const CodableRect& v = screen->visibleFrame;
        out.x << v.minX() + 16 << v.maxX() - 16 << v.midX();
        out.y << v.minY() + 16 << v.maxY() - 16 << v.midY();
    }
    return out;
}

std::optional<double> nearestCandidate(const QList<double>& candidates, double value)
{
    std::optional<double> best;
    double bestDistance = 0;
    for (double c : candidates) {
        const double d = std::abs(c - value);
        // The reach is inclusive, and `<=` lets a later equal distance win: for the value 100,
        // candidates 96 then 104 give 104.
        if (d <= magnetReach && (!best || d <= bestDistance)) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

CodableRect snapMovingFrame(const CodableRect& r, const SnapSettings& settings,
                            const QList<CodableRect>& otherFrames,
                            const ScreenArrangement& screens)
{
    const CodableRect snapped = snapOrigin(r, settings);
    // Takes just the origin from snapOrigin(), since its outward rounding may enlarge the size and
    // a move must not.
    CodableRect out{snapped.x, snapped.y, r.w, r.h};
    if (!settings.magneticEdges)
        return out;
    const MagnetCandidates m = magnetCandidates(otherFrames, settings.gridSize, screens, r);
    // Magnets are measured from the unsnapped `r`, so the grid cannot push an edge out of reach.
    // The near edge is tried first, then the far edge, then the centre; the first with a candidate
    // wins, even if a later one lies closer.
    if (auto c = nearestCandidate(m.x, r.minX()))
        out.x = *c;
    else if (auto c = nearestCandidate(m.x, r.maxX()))
        out.x = *c - r.w;
    else if (auto c = nearestCandidate(m.x, r.midX()))
        out.x = *c - r.w / 2;
    if (auto c = nearestCandidate(m.y, r.minY()))
        out.y = *c;
    else if (auto c = nearestCandidate(m.y, r.maxY()))
        out.y = *c - r.h;
    else if (auto c = nearestCandidate(m.y, r.midY()))
        out.y = *c - r.h / 2;
    return out;
}

CodableRect visibleFrameAt(QPointF point, const ScreenArrangement& screens)
{
    for (const ScreenInfo& s : screens.screens) {
        if (contains(s.frame, point))
            return s.visibleFrame;
    }
    if (const ScreenInfo* main = screens.mainScreen())
        return main->visibleFrame;
    return {};
}

QPointF clampOrigin(const CodableRect& r, const CodableRect& v)
{
    // A zero width is what visibleFrameAt() returns without a screen, so the origin passes through
    // unchanged.
    if (!(v.w > 0))
        return {r.x, r.y};
    // The upper limit is applied last and wins when `r` is too large: width 120 in a span of 0 to
    // 100 gives x -20.
    return {std::min(std::max(r.minX(), v.minX()), v.maxX() - r.w),
            std::min(std::max(r.minY(), v.minY()), v.maxY() - r.h)};
}

MinimumSize resizeMinimum(WidgetKind kind)
{
    // The stored-frame minimums, with the short kinds (label, zone) kept 40 points tall while
    // resizing; every other kind is taller than that already.
    const MinimumSize stored = minimumSize(kind);
    return {stored.width, std::max(stored.height, 40.0)};
}

CodableRect resizeFrame(const CodableRect& start, double dx, double dy, WidgetKind kind,
                        const SnapSettings& settings, const QList<CodableRect>& otherFrames,
                        const ScreenArrangement& screens)
{
    // With y up, dragging down makes dy negative and the frame taller: y 100, height 50 and dy -20
    // give y 80, height 70, and the top stays at 150.
    const CodableRect r0{start.minX(), start.minY() + dy, start.w + dx, start.h - dy};
    const QSizeF snapped = snapSize(r0.w, r0.h, settings);
    double w = snapped.width();
    double h = snapped.height();
    if (settings.magneticEdges) {
        const MagnetCandidates m = magnetCandidates(otherFrames, settings.gridSize, screens, r0);
        // Only the right and bottom edges move, so these alone are matched; the new size is
        // measured from the fixed opposite edge.
        if (auto c = nearestCandidate(m.x, r0.maxX()))
            w = *c - r0.minX();
        if (auto c = nearestCandidate(m.y, r0.minY()))
            h = start.maxY() - *c;
    }
    const MinimumSize minimum = resizeMinimum(kind);
    // After the magnets, so none can shrink the frame below the minimum. The screen limit below
    // comes later still and can.
    h = std::max(h, minimum.height);
    w = std::max(w, minimum.width);
    const double top = start.maxY();
    // Looks up the screen one point inside the corner, because contains() excludes the top edge
    // itself.
    const CodableRect v = visibleFrameAt({start.minX() + 1, top - 1}, screens);
    if (v.w > 0) {
        w = std::min(v.maxX() - start.minX(), w);
        h = std::min(top - v.minY(), h);
    }
    return {start.minX(), top - h, w, h};
}

} // namespace PanelGeometry
