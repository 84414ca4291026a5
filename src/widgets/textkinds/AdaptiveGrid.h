#pragma once

#include <QRectF>

/// A grid of as many equal columns as fit the width, each at least `minimum` wide, with fixed
/// gaps between columns and rows; cells fill the columns, row after row, and scroll as a whole.
struct AdaptiveGrid final {
    double width = 0;
    double minimum = 100;
    double columnGap = 6;
    double rowGap = 6;
    double rowHeight = 30;

    int columns() const;
    double columnWidth() const;
    /// Cell `index` with the grid scrolled by `offset`.
    QRectF cell(qsizetype index, double offset = 0) const;
    double contentHeight(qsizetype count) const;
    /// The cell under a point, or -1.
    qsizetype indexAt(QPointF point, qsizetype count, double offset = 0) const;
};
