#include "KeyboardHolder.h"

#include "WaylandClient.h"

// The generated header names an argument "namespace", a C++ keyword.
#define namespace name_space
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

#include <QPainter>

#include <wayland-client.h>

KeyboardHolder::KeyboardHolder(WaylandClient& client, QWidget* widget, QPoint at)
    : WidgetSurface(client, widget), m_at(at)
{
    const WaylandClient::Output* output = client.outputFor(QRect(at, QSize(1, 1)));
    if (!output || !client.layerShell())
        return;
    setScale(output->scale);
    createSurface();
    // Sway gives the keyboard exclusively only to surfaces of the top and overlay layers.
    m_layerSurface = zwlr_layer_shell_v1_get_layer_surface(
        client.layerShell(), surface(), output->output, ZWLR_LAYER_SHELL_V1_LAYER_TOP, "desktop");
    static const zwlr_layer_surface_v1_listener listener = {
        .configure =
            [](void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t, uint32_t) {
                auto* self = static_cast<KeyboardHolder*>(data);
                zwlr_layer_surface_v1_ack_configure(layer, serial);
                self->m_configured = true;
                // Its clear pixel never changes: one buffer maps it for good.
                if (!self->isMapped())
                    self->damageAll();
            },
        .closed = [](void*, zwlr_layer_surface_v1*) {},
    };
    zwlr_layer_surface_v1_add_listener(m_layerSurface, &listener, this);
    zwlr_layer_surface_v1_set_exclusive_zone(m_layerSurface, -1);
    zwlr_layer_surface_v1_set_anchor(m_layerSurface, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    zwlr_layer_surface_v1_set_size(m_layerSurface, 1, 1);
    const QPoint offset = at - output->logical.topLeft();
    zwlr_layer_surface_v1_set_margin(m_layerSurface, offset.y(), 0, 0, offset.x());
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        m_layerSurface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    wl_region* none = wl_compositor_create_region(client.compositor());
    wl_surface_set_input_region(surface(), none);
    wl_region_destroy(none);
    commit();
    // Sway moves the keyboard as it takes the commit that maps the surface; the answer to a
    // sync sent after that commit comes once it has.
    connect(this, &WidgetSurface::mappedChanged, this, [this, &client](bool mapped) {
        if (!mapped || m_sync || m_ready)
            return;
        static const wl_callback_listener listener = {
            .done =
                [](void* data, wl_callback* callback, uint32_t) {
                    auto* self = static_cast<KeyboardHolder*>(data);
                    wl_callback_destroy(callback);
                    self->m_sync = nullptr;
                    self->m_ready = true;
                    Q_EMIT self->ready();
                },
        };
        m_sync = wl_display_sync(client.display());
        wl_callback_add_listener(m_sync, &listener, this);
        client.flush();
    });
}

KeyboardHolder::~KeyboardHolder()
{
    if (m_sync)
        wl_callback_destroy(m_sync);
    if (m_layerSurface)
        zwlr_layer_surface_v1_destroy(m_layerSurface);
    destroySurface();
}

void KeyboardHolder::draw(QImage&, const QRegion&)
{
    // Left clear: the buffer only maps the surface.
}
