#pragma once

#include <QList>
#include <QRect>

/// The order in which the keyboard visits the widgets: as a page is read, top to bottom, and
/// left to right among widgets whose tops are level.
namespace ReadingOrder {

/// Indices of `frames` (screen rectangles, y down) in reading order.
QList<qsizetype> order(const QList<QRect>& frames);
/// The index after (forward) or before `current` among `count`, wrapping round; the first
/// (or last) when `current` is not one of them.
qsizetype step(qsizetype count, qsizetype current, bool forward);

} // namespace ReadingOrder
