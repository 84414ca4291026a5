#pragma once

#include <QPointF>
#include <QRectF>

#include <utility>

/// Where each file of a zone sits: the grid's adaptive columns or the list's rows, in content
/// coordinates (the scroll offset not applied). Only the items a visible band reaches are ever
/// built, so a zone of thousands of files costs what one screenful costs.
struct ZoneItemLayout final {
    int columns = 1;
    double cellWidth = 0;
    double cellHeight = 0;
    double columnSpacing = 0;
    double rowSpacing = 0;
    /// Space around the items (top and bottom; left and right include the centring).
    double padding = 0;
    double left = 0;

    /// Columns between `iconSize` + 30 and `iconSize` + 50 wide, as many as fit; `spacing`
    /// between columns, `spacing` + 2 between rows, 8 points of padding; a tile is its padding,
    /// the icon, 3 points and two label lines tall.
    static ZoneItemLayout grid(double width, double iconSize, double spacing,
                               double labelLineHeight);
    /// One column of rows, 1 point apart, 6 points of padding; a row holds an 18-point icon or
    /// a text line, with 4 points above and below.
    static ZoneItemLayout list(double width, double textLineHeight);

    QRectF itemRect(int index) const;
    double contentHeight(int count) const;
    /// The first item and one past the last that a band from `top` to `bottom` touches.
    std::pair<int, int> visibleRange(double top, double bottom, int count) const;
    /// The item under a point, or -1 (the gaps between items hit nothing).
    int indexAt(const QPointF& point, int count) const;

    bool operator==(const ZoneItemLayout&) const = default;
};
