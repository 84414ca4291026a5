/*
 * Picks the pointer position from two sources: global() leaves the optional empty unless the seat
 * has the pointer over a surface, and choose() then falls back to Qt's.
 */
#include "PointerPosition.h"

#include "PanelPresentation.h"
#include "wayland/WaylandClient.h"
#include "wayland/WaylandSeat.h"

#include <QCursor>

namespace PointerPosition {

QPoint choose(const std::optional<QPointF>& overLayerSurface, QPoint qtPosition)
{
    // toPoint() rounds to the nearest whole pixel, so 10.6 becomes 11.
    return overLayerSurface ? overLayerSurface->toPoint() : qtPosition;
}

QPoint global()
{
    std::optional<QPointF> overLayer;
    if (PanelPresentation::layerSurfacesInUse()) {
        const WaylandClient* client = WaylandClient::shared();
        const WaylandSeat* seat = client ? client->seat() : nullptr;
        if (seat && seat->isPointerOverSurface())
            overLayer = seat->pointerPosition();
    }
    return choose(overLayer, QCursor::pos());
}

} // namespace PointerPosition
