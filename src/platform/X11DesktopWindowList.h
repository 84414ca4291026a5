#pragma once

#include "DesktopWindowList.h"
#include "X11Desktop.h"

/// The window manager's stacking list: mapped windows that are not hidden and not of the
/// desktop type; "below" windows count as layer -1, "above" and dock windows as 1.
class X11DesktopWindowList final : public DesktopWindowList {
public:
    QList<DesktopWindowInfo> onScreenWindows() const override;
    /// The classification alone, for tests.
    static QList<DesktopWindowInfo> classify(const QList<X11Desktop::ClientWindow>& windows);
};
