/*
 * Opens a widget as an xdg_popup of a layer surface or of another popup, and follows the place and
 * size the compositor answers with. The constructor creates surface, xdg_surface, positioner and
 * popup, names the parent, takes the grab and only then commits, an order the protocol depends on.
 * Configure events update m_offset and m_size and set m_configured, which mayAttach reports.
 * Offsets are relative to the parent, so placedOrigin adds them up along the chain of popups.
 */
#include "PopupSurface.h"

#include "LayerSurface.h"
#include "WaylandClient.h"
#include "WaylandSeat.h"

// The generated header names an argument "namespace", a C++ keyword.
#define namespace name_space
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

PopupSurface::PopupSurface(WaylandClient& client, QWidget* popup, WidgetSurface* parent,
                           quint32 serial)
    : WidgetSurface(client, popup), m_parent(parent)
{
    auto* layer = qobject_cast<LayerSurface*>(parent);
    auto* parentPopup = qobject_cast<PopupSurface*>(parent);
    // A null parent, or one without its role object, leaves this popup without Wayland objects of
    // its own; the null checks in destroy allow for that.
    const bool parentReady = layer ? layer->layerSurface() != nullptr
                                   : parentPopup && parentPopup->m_xdgSurface != nullptr;
    if (!client.wmBase() || !parentReady)
        return;
    setScale(parent->scale());
    createSurface();
    m_xdgSurface = xdg_wm_base_get_xdg_surface(client.wmBase(), surface());
    static const xdg_surface_listener surfaceListener = {
        .configure =
            [](void* data, xdg_surface* xdg, uint32_t serial) {
                auto* self = static_cast<PopupSurface*>(data);
                // The protocol wants the ack before the commit that answers this configure.
                xdg_surface_ack_configure(xdg, serial);
                self->m_configured = true;
                // Where the compositor put it is where Qt's widget is, so positions map.
                if (QWidget* widget = self->widget()) {
                    // The popup's own configure event comes before this one, so m_offset already
                    // holds the compositor's choice.
                    const QPoint placed = self->placedOrigin();
                    if (widget->pos() != placed)
                        widget->move(placed);
                }
                self->damageAll();
            },
    };
    xdg_surface_add_listener(m_xdgSurface, &surfaceListener, this);

    // A one-point anchor where Qt put the popup's corner; the compositor flips or slides it
    // when it would leave the output.
    xdg_positioner* positioner = xdg_wm_base_create_positioner(client.wmBase());
    // A positioner with a zero width or height is a protocol error.
    m_size = popup->size().expandedTo(QSize(1, 1));
    // Measured from where the compositor has the parent: a popup at (350, 240) over a parent
    // placed at (300, 200) gets the offset (50, 40).
    const QPoint offset = popup->pos() - parent->placedOrigin();
    xdg_positioner_set_size(positioner, m_size.width(), m_size.height());
    xdg_positioner_set_anchor_rect(positioner, offset.x(), offset.y(), 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(
        positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X |
                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
    m_offset = offset;
    // A layer surface is not an xdg_surface, so the parent stays null for it here and is named by
    // the layer shell's get_popup below, before the first commit.
    m_popup = xdg_surface_get_popup(m_xdgSurface, parentPopup ? parentPopup->m_xdgSurface : nullptr,
                                    positioner);
    xdg_positioner_destroy(positioner);
    static const xdg_popup_listener popupListener = {
        .configure =
            [](void* data, xdg_popup*, int32_t x, int32_t y, int32_t width, int32_t height) {
                auto* self = static_cast<PopupSurface*>(data);
                self->m_offset = QPoint(x, y);
                // Without a usable size the one asked for stays.
                if (width > 0 && height > 0)
                    self->m_size = QSize(width, height);
            },
        .popup_done =
            [](void* data, xdg_popup*) {
                auto* self = static_cast<PopupSurface*>(data);
                // The Wayland objects stay until this object is destroyed.
                Q_EMIT self->dismissed();
            },
        .repositioned = [](void*, xdg_popup*, uint32_t) {},
    };
    xdg_popup_add_listener(m_popup, &popupListener, this);
    if (layer)
        zwlr_layer_surface_v1_get_popup(layer->layerSurface(), m_popup);
    // The grab sends pointer and keys to our surfaces until a click elsewhere ends it.
    if (WaylandSeat* seat = client.seat())
        xdg_popup_grab(m_popup, seat->seat(), serial);
    // The first commit carries no buffer; the configure that answers it allows one.
    commit();
}

PopupSurface::~PopupSurface()
{
    destroy();
}

QPoint PopupSurface::placedOrigin() const
{
    // A parent that is already deleted counts as (0, 0).
    return (m_parent ? m_parent->placedOrigin() : QPoint()) + m_offset;
}

void PopupSurface::destroy()
{
    // The protocol wants the popup gone before its xdg_surface, and that before the wl_surface.
    if (m_popup) {
        xdg_popup_destroy(m_popup);
        m_popup = nullptr;
    }
    if (m_xdgSurface) {
        xdg_surface_destroy(m_xdgSurface);
        m_xdgSurface = nullptr;
    }
    m_configured = false;
    destroySurface();
}
