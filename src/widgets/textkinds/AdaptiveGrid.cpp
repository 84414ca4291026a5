/*
 * Works out a scrolling grid's geometry from its width, sizes and gaps, keeping nothing between
 * calls. `indexAt` is the inverse of `cell`, so a change to the placing in one needs the same
 * change in the other.
 */
#include "AdaptiveGrid.h"

#include <algorithm>
#include <cmath>

int AdaptiveGrid::columns() const
{
    // Each column but the last brings a gap, so one gap is added to the width as well: with the
    // defaults, 300 gives 306 / 106, cut to 2 columns.
    return std::max(1, int(std::floor((width + columnGap) / (minimum + columnGap))));
}

double AdaptiveGrid::columnWidth() const
{
    const int n = columns();
    // A widget narrower than one column keeps the column's minimum and is cut at its edge.
    return std::max(minimum, (width - (n - 1) * columnGap) / n);
}

QRectF AdaptiveGrid::cell(qsizetype index, double offset) const
{
    const int n = columns();
    const qsizetype row = index / n;
    const int column = int(index % n);
    const double w = columnWidth();
    return QRectF(column * (w + columnGap), row * (rowHeight + rowGap) - offset, w, rowHeight);
}

double AdaptiveGrid::contentHeight(qsizetype count) const
{
    if (count <= 0)
        return 0;
    // Rounds up, so a last row that is partly filled counts whole.
    const qsizetype rows = (count + columns() - 1) / columns();
    return rows * rowHeight + (rows - 1) * rowGap;
}

qsizetype AdaptiveGrid::indexAt(QPointF point, qsizetype count, double offset) const
{
    const double y = point.y() + offset;
    if (y < 0 || point.x() < 0)
        return -1;
    const auto row = qsizetype(std::floor(y / (rowHeight + rowGap)));
    const int column = int(std::floor(point.x() / (columnWidth() + columnGap)));
    if (column >= columns())
        return -1;
    const qsizetype index = row * columns() + column;
    // The divisions above also count a gap as part of the cell before it; the test against the
    // cell itself turns such points away.
    if (index >= count || !cell(index, offset).contains(point))
        return -1;
    return index;
}
