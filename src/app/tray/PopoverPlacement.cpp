/*
 * Works out the popover's size and corner from plain rectangles, keeping a margin to the screen's
 * edges.
 */
#include "PopoverPlacement.h"

#include <algorithm>

namespace PopoverPlacement {
namespace {
constexpr int gap = 4;    // between the anchor and the popover
constexpr int margin = 4; // kept free at the screen's edges
} // namespace

QPoint topLeft(const QRect& anchor, const QSize& popover, const QRect& available)
{
    const bool below = anchor.center().y() < available.center().y();
    int y = below ? anchor.bottom() + 1 + gap : anchor.top() - gap - popover.height();
    int x = anchor.center().x() - popover.width() / 2;
    const QRect inner = available.adjusted(margin, margin, -margin, -margin);
    // On a 1920-wide screen starting at 0, a 300-wide popover gets at most x = 1616; the max keeps
    // clamp's bounds in order when the popover is wider than the room.
    x = std::clamp(x, inner.left(), std::max(inner.left(), inner.right() + 1 - popover.width()));
    y = std::clamp(y, inner.top(), std::max(inner.top(), inner.bottom() + 1 - popover.height()));
    return {x, y};
}

QSize fitted(const QSize& wanted, const QRect& available)
{
    return wanted.boundedTo(available.size() - QSize(2 * margin, 2 * margin));
}

} // namespace PopoverPlacement
