/*
 * Fits the preferred and minimum sizes into the room the frame leaves, then centres window and
 * frame together.
 */
#include "StudioPlacement.h"

#include <algorithm>

namespace StudioPlacement {

Geometry compute(const QRect& available, const QMargins& frame, QSize preferred, QSize minimum)
{
    const int roomW = std::max(1, available.width() - frame.left() - frame.right());
    const int roomH = std::max(1, available.height() - frame.top() - frame.bottom());
    // Capped at the room, since std::clamp needs its lower bound no greater than its upper. In an
    // 800 by 600 area with the assumed frame the room is 796 by 570, so a minimum of 820 by 520
    // becomes 796 by 520.
    const QSize smallest(std::min(minimum.width(), roomW), std::min(minimum.height(), roomH));
    const QSize size(std::clamp(preferred.width(), smallest.width(), roomW),
                     std::clamp(preferred.height(), smallest.height(), roomH));
    // The frame's outer corner goes where the centred frame begins.
    const QPoint corner(available.x() + (roomW - size.width()) / 2,
                        available.y() + (roomH - size.height()) / 2);
    return {QRect(corner + QPoint(frame.left(), frame.top()), size), smallest};
}

} // namespace StudioPlacement
