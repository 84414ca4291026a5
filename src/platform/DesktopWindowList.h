#pragma once

#include <QList>
#include <QRectF>

/// One on-screen window of any program.
struct DesktopWindowInfo final {
    /// All the window takes on screen, decorations included, in Qt's logical coordinates
    /// (origin top left of the first screen).
    QRectF bounds;
    /// 0 for ordinary windows, negative below them, positive above them.
    int layer = 0;

    bool operator==(const DesktopWindowInfo&) const = default;
};

/// The windows currently on screen, excluding the desktop's own elements (wallpaper, icons).
class DesktopWindowList {
public:
    virtual ~DesktopWindowList() = default;
    virtual QList<DesktopWindowInfo> onScreenWindows() const = 0;
};
