#pragma once

#include <QList>
#include <QRect>

/// One on-screen window of any program.
struct DesktopWindowInfo final {
    /// Top-left origin coordinates of the first screen.
    QRect bounds;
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
