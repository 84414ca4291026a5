/*
 * Sorts widget frames into reading order and steps through such an order cyclically.
 */
#include "ReadingOrder.h"

#include <algorithm>
#include <numeric>

namespace ReadingOrder {

QList<qsizetype> order(const QList<QRect>& frames)
{
    QList<qsizetype> indices(frames.size());
    std::iota(indices.begin(), indices.end(), 0);
    // Compares indices, not frames, and is stable: frames with the same top-left corner keep their
    // input order.
    std::stable_sort(indices.begin(), indices.end(), [&](qsizetype a, qsizetype b) {
        const QRect& ra = frames.at(a);
        const QRect& rb = frames.at(b);
        if (ra.top() != rb.top())
            return ra.top() < rb.top();
        return ra.left() < rb.left();
    });
    return indices;
}

qsizetype step(qsizetype count, qsizetype current, bool forward)
{
    if (count <= 0)
        return -1;
    if (current < 0 || current >= count)
        return forward ? 0 : count - 1;
    // Adding count keeps the remainder from going negative: stepping back from 0 among 3 gives (0
    // + 3 - 1) % 3 = 2.
    return forward ? (current + 1) % count : (current + count - 1) % count;
}

} // namespace ReadingOrder
