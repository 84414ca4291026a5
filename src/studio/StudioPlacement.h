#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

/// Where the Studio window opens on a screen: its preferred size shrunk to the screen's
/// available area (less the window manager's frame), a minimum size that shrinks with it on a
/// screen too small for the usual minimum, and a place centred in that area so the whole
/// window, frame included, is visible.
namespace StudioPlacement {

struct Geometry final {
    /// The window's own area (the frame goes around it), in the screen's coordinates.
    QRect window;
    QSize minimum;
    bool operator==(const Geometry&) const = default;
};

/// The frame reserved before the window manager has told the real one: a title bar and thin
/// borders. A window asking for the whole screen at its corner would be taken for a full-screen
/// one by some window managers and lose its frame.
inline constexpr QMargins assumedFrame{2, 28, 2, 2};

/// `available` is the screen's available geometry, `frame` the window manager's frame around
/// the window (empty when not known yet).
Geometry compute(const QRect& available, const QMargins& frame, QSize preferred, QSize minimum);

} // namespace StudioPlacement
