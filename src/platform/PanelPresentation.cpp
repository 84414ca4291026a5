#include "PanelPresentation.h"

#include "SessionKind.h"
#include "X11Desktop.h"
#include "wayland/WaylandClient.h"

bool PanelPresentation::useLayerSurfaces(bool waylandSession, bool offersLayerShell,
                                         const QList<QByteArray>& wmSupported)
{
    return waylandSession && offersLayerShell
           && !wmSupported.contains(QByteArrayLiteral("_NET_WM_STATE_BELOW"));
}

bool PanelPresentation::layerSurfacesInUse()
{
    static const bool inUse = [] {
        if (!SessionKind::current().wayland)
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
