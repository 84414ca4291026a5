/*
 * Routes a drag either to Qt or, when its source widget sits in a panel with a layer surface, to
 * the Wayland data device.
 */
#include "PanelDrag.h"

#include "PanelWindow.h"
#include "wayland/WaylandClient.h"
#include "wayland/WaylandDataDevice.h"

#include <QDrag>
#include <QPixmap>
#include <QWidget>

namespace PanelDrag {

Qt::DropAction exec(QDrag* drag, Qt::DropActions supported, Qt::DropAction defaultAction)
{
    // Each step passes null on, so a missing link anywhere ends in Qt's own drag.
    auto* source = qobject_cast<QWidget*>(drag->source());
    auto* panel = source ? qobject_cast<PanelWindow*>(source->window()) : nullptr;
    LayerSurface* surface = panel ? panel->layerSurface() : nullptr;
    WaylandClient* client = surface ? WaylandClient::shared() : nullptr;
    WaylandDataDevice* device = client ? client->dataDevice() : nullptr;
    if (!device)
        return drag->exec(supported, defaultAction);
    // The target picks among the supported actions; Qt's default only breaks a tie there.
    Q_UNUSED(defaultAction);
    const Qt::DropAction action =
        device->exec(surface, drag->mimeData(), supported, drag->pixmap(), drag->hotSpot());
    // Deferred, so the caller's pointer outlives this call.
    drag->deleteLater();
    return action;
}

} // namespace PanelDrag
