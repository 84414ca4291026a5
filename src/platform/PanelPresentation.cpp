#include "PanelPresentation.h"

#include "SessionKind.h"
#include "X11Desktop.h"
#include "wayland/WaylandClient.h"

#include <QGuiApplication>

bool PanelPresentation::useLayerSurfaces(bool waylandSession, bool offersLayerShell,
                                         const QList<QByteArray>& wmSupported)
{
    return waylandSession && offersLayerShell &&
           !wmSupported.contains(QByteArrayLiteral("_NET_WM_STATE_BELOW"));
}

bool PanelPresentation::layerSurfacesInUse()
{
    static const bool inUse = [] {
        // Layer panels stand beside Qt's windows on XWayland (menus, tooltips, Studio); on any
        // other platform (offscreen tests among them) panels stay what Qt makes them.
        if (!SessionKind::current().wayland ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        // A way back to X11 windows where layer surfaces misbehave (and for comparing both).
        if (qEnvironmentVariable("TESSALY_PANELS") == QLatin1String("x11"))
            return false;
        const WaylandClient* client = WaylandClient::shared();
        return useLayerSurfaces(true, client && client->offersLayerShell(),
                                X11Desktop::wmSupported());
    }();
    return inUse;
}
