#include "X11DesktopWindowList.h"

QList<DesktopWindowInfo> X11DesktopWindowList::onScreenWindows() const
{
    return classify(X11Desktop::clientWindows());
}

QList<DesktopWindowInfo> X11DesktopWindowList::classify(
    const QList<X11Desktop::ClientWindow>& windows)
{
    QList<DesktopWindowInfo> out;
    for (const auto& w : windows) {
        if (!w.viewable || w.states.contains("_NET_WM_STATE_HIDDEN")
            || w.types.contains("_NET_WM_WINDOW_TYPE_DESKTOP"))
            continue;
        int layer = 0;
        if (w.states.contains("_NET_WM_STATE_BELOW"))
            layer = -1;
        else if (w.states.contains("_NET_WM_STATE_ABOVE")
                 || w.types.contains("_NET_WM_WINDOW_TYPE_DOCK"))
            layer = 1;
        out.append({w.bounds, layer});
    }
    return out;
}
