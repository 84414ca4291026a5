/*
 * Computes where a zone's items sit, from plain numbers and without touching a widget. The two
 * factories fill in the measures; the queries then derive rectangles, the visible range and hits
 * from them, row by row. An item and the gap after it form one pitch, which the drawing and
 * hit-testing sides must share to agree.
 */
#include "ZoneItemLayout.h"

#include <algorithm>
#include <cmath>

ZoneItemLayout ZoneItemLayout::grid(double width, double iconSize, double spacing,
                                    double labelLineHeight)
{
    ZoneItemLayout l;
    l.padding = 8;
    l.columnSpacing = spacing;
    l.rowSpacing = spacing + 2;
    const double minimum = iconSize + 30;
    const double maximum = iconSize + 50;
    const double available = std::max(0.0, width - 2 * l.padding);
    // n columns need n - 1 gaps, so one spacing is added to both sides before dividing. Width 300,
    // icon 44 and spacing 4 leave 284: 288 / 78 gives 3 columns, each 92 wide.
    l.columns = std::max(1, int(std::floor((available + spacing) / (minimum + spacing))));
    const double fitted = (available - (l.columns - 1) * spacing) / l.columns;
    // In a zone narrower than one column the minimum wins, and the cell is wider than the space
    // available.
    l.cellWidth = std::clamp(fitted, minimum, maximum);
    const double used = l.columns * l.cellWidth + (l.columns - 1) * spacing;
    // Columns that reach their widest leave the rest of the width on both sides.
    l.left = l.padding + std::max(0.0, (available - used) / 2);
    l.cellHeight = std::ceil(4 + iconSize + 3 + 2 * labelLineHeight + 4);
    return l;
}

ZoneItemLayout ZoneItemLayout::list(double width, double textLineHeight)
{
    ZoneItemLayout l;
    l.padding = 6;
    l.left = 6;
    l.columns = 1;
    l.columnSpacing = 0;
    l.rowSpacing = 1;
    l.cellWidth = std::max(0.0, width - 2 * l.padding);
    l.cellHeight = std::ceil(std::max(18.0, textLineHeight) + 8);
    return l;
}

QRectF ZoneItemLayout::itemRect(int index) const
{
    const int row = index / columns;
    const int column = index % columns;
    return {left + column * (cellWidth + columnSpacing), padding + row * (cellHeight + rowSpacing),
            cellWidth, cellHeight};
}

double ZoneItemLayout::contentHeight(int count) const
{
    if (count <= 0)
        return 2 * padding;
    // Rounds up to whole rows: 7 items in 3 columns take 3.
    const int rows = (count + columns - 1) / columns;
    return 2 * padding + rows * cellHeight + (rows - 1) * rowSpacing;
}

std::pair<int, int> ZoneItemLayout::visibleRange(double top, double bottom, int count) const
{
    if (count <= 0 || bottom <= top)
        return {0, 0};
    const double pitch = cellHeight + rowSpacing;
    // A band that starts in a gap still counts the row above it, and one inside the top padding
    // counts from row 0.
    const int firstRow = std::max(0, int(std::floor((top - padding) / pitch)));
    const int lastRow = std::max(0, int(std::floor((bottom - padding) / pitch)));
    const int first = std::min(count, firstRow * columns);
    const int end = std::min(count, (lastRow + 1) * columns);
    return {first, end};
}

int ZoneItemLayout::indexAt(const QPointF& point, int count) const
{
    const double pitchY = cellHeight + rowSpacing;
    const double pitchX = cellWidth + columnSpacing;
    // Casting to int rounds towards zero, so without this test a point just before the first item
    // would land in row or column 0.
    if (point.y() < padding || point.x() < left || pitchY <= 0 || pitchX <= 0)
        return -1;
    const int row = int((point.y() - padding) / pitchY);
    const int column = int((point.x() - left) / pitchX);
    if (column >= columns)
        return -1;
    const int index = row * columns + column;
    if (index >= count || !itemRect(index).contains(point))
        return -1;
    return index;
}
