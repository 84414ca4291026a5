#pragma once

#include <QByteArray>
#include <QList>

/// How the session's panels reach the screen: as X11 windows (through XWayland in a Wayland
/// session) or as layer surfaces of the compositor. Wayland compositors whose XWayland window
/// manager ignores the below, sticky and skip states tile, scatter or raise X11 panels; those
/// that offer layer-shell get layer surfaces instead.
struct PanelPresentation final {
    /// Layer surfaces when the session is Wayland, the compositor offers layer-shell and the
    /// XWayland window manager's _NET_SUPPORTED lacks _NET_WM_STATE_BELOW. A compositor that
    /// keeps X11 windows below (KWin offers layer-shell too) stays on X11, where everything
    /// else the panels use (blur, coverage, focus) works as on an X11 session.
    static bool useLayerSurfaces(bool waylandSession, bool offersLayerShell,
                                 const QList<QByteArray>& wmSupported);
    /// This session's answer, worked out once (it connects to the compositor to ask);
    /// TESSALY_PANELS=x11 in the environment keeps X11 windows.
    static bool layerSurfacesInUse();
};
