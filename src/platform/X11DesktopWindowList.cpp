/*
 * Turns the client windows, bottom first, into logical rectangles with a layer, and tells whether
 * a desktop window of another program is showing. For each question one method gathers the live
 * windows and a static one applies the rule to them.
 */
#include "X11DesktopWindowList.h"

#include <QGuiApplication>
#include <QWindow>

namespace {
const QByteArray desktopType = "_NET_WM_WINDOW_TYPE_DESKTOP";
}

QList<DesktopWindowInfo> X11DesktopWindowList::onScreenWindows() const
{
    return classify(X11Desktop::clientWindows(), ScreenCoordinates::screenScales());
}

QList<DesktopWindowInfo> X11DesktopWindowList::classify(
    const QList<X11Desktop::ClientWindow>& windows,
    const QList<ScreenCoordinates::ScreenScale>& screens)
{
    QList<DesktopWindowInfo> out;
    for (const auto& w : windows) {
        if (!w.viewable || w.states.contains("_NET_WM_STATE_HIDDEN") || w.types.contains(desktopType))
            continue;
        // Below is tested first, so a dock that is also kept below gets -1; a window with none of
        // these marks stays at 0.
        int layer = 0;
        if (w.states.contains("_NET_WM_STATE_BELOW"))
            layer = -1;
        else if (w.states.contains("_NET_WM_STATE_ABOVE")
                 || w.types.contains("_NET_WM_WINDOW_TYPE_DOCK"))
            layer = 1;
        out.append({ScreenCoordinates::fromNative(QRectF(w.frame), screens), layer});
    }
    return out;
}

bool X11DesktopWindowList::desktopIconsShown()
{
    QSet<quint64> own;
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        // Calling winId() on a window without a handle would create its native window, so those
        // are passed over.
        if (w->handle())
            own.insert(w->winId());
    }
    return desktopIconsShown(X11Desktop::clientWindows(), own);
}

bool X11DesktopWindowList::desktopIconsShown(const QList<X11Desktop::ClientWindow>& windows,
                                             const QSet<quint64>& own)
{
    for (const auto& w : windows) {
        if (w.viewable && !w.states.contains("_NET_WM_STATE_HIDDEN")
            && w.types.contains(desktopType) && !own.contains(w.id))
            return true;
    }
    return false;
}
