#pragma once

#include "DesktopWindowList.h"
#include "ScreenCoordinates.h"
#include "X11Desktop.h"

#include <QSet>

/// The window manager's stacking list: mapped windows that are not hidden and not of the
/// desktop type, measured by their frames (title bars and borders included) in Qt's logical
/// coordinates; "below" windows count as layer -1, "above" and dock windows as 1.
class X11DesktopWindowList final : public DesktopWindowList {
public:
    QList<DesktopWindowInfo> onScreenWindows() const override;
    /// The classification alone, for tests.
    static QList<DesktopWindowInfo> classify(const QList<X11Desktop::ClientWindow>& windows,
                                             const QList<ScreenCoordinates::ScreenScale>& screens);

    /// Whether another program shows a desktop window (a file manager's desktop icons) now.
    static bool desktopIconsShown();
    /// The rule alone, for tests: a shown window of the desktop type that is not one of `own`.
    static bool desktopIconsShown(const QList<X11Desktop::ClientWindow>& windows,
                                  const QSet<quint64>& own);
};
