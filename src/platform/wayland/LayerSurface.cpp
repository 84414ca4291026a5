/*
 * Shows a widget as a wlr layer-shell surface at a place given in global coordinates. The setters
 * store their value and, while a layer surface exists, also send and commit it; create() builds a
 * new one from the stored values, so they may be set before show(). Buffers wait for the
 * compositor's configure, which mayAttach() checks. A change of output, or the compositor closing
 * the surface, leads through destroy() and a fresh create(). The placed origin follows the
 * geometry only once the compositor has taken it.
 */
#include "LayerSurface.h"

#include "WaylandClient.h"

// The generated header names an argument "namespace", a C++ keyword.
#define namespace name_space
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

#include <QTimer>
#include <QWidget>

#include <wayland-client.h>

#include <algorithm>

namespace {
quint32 layerValue(LayerSurface::Layer layer)
{
    return layer == LayerSurface::Layer::Top ? ZWLR_LAYER_SHELL_V1_LAYER_TOP
                                             : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM;
}
} // namespace

LayerSurface::LayerSurface(WaylandClient& client, QWidget* widget)
    : WidgetSurface(client, widget)
{
    connect(&client, &WaylandClient::outputsChanged, this, &LayerSurface::outputsChanged);
}

LayerSurface::~LayerSurface()
{
    destroy();
}

void LayerSurface::setGeometry(const QRect& global)
{
    if (global == m_geometry)
        return;
    const QSize oldSize = m_geometry.size();
    m_geometry = global;
    // Not created yet: create() will use the stored geometry.
    if (!m_layerSurface)
        return;
    const WaylandClient::Output* output = client().outputFor(global);
    if (output && output->output != m_output) {
        // Another output: a layer surface belongs to one, so it is made again there.
        destroy();
        create();
        return;
    }
    // Size and margins are pending state and apply together at the commit. The sync in
    // followPlacement() has to be sent after that commit, or its answer would prove nothing about
    // it.
    applyPlacement();
    commit();
    followPlacement();
    if (global.size() != oldSize)
        damageAll(); // drawn after the configure
}

void LayerSurface::setLayer(Layer layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    if (m_layerSurface) {
        zwlr_layer_surface_v1_set_layer(m_layerSurface, layerValue(layer));
        commit();
    }
}

void LayerSurface::setInputEnabled(bool on)
{
    if (on == m_inputEnabled)
        return;
    m_inputEnabled = on;
    if (m_layerSurface) {
        applyPlacement();
        commit();
    }
}

void LayerSurface::setInputRegion(const QRegion& region)
{
    if (region == m_inputRegion)
        return;
    m_inputRegion = region;
    if (m_layerSurface) {
        applyPlacement();
        commit();
    }
}

void LayerSurface::setKeyboardInteractive(bool on)
{
    if (on == m_keyboardInteractive)
        return;
    m_keyboardInteractive = on;
    if (m_layerSurface) {
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            m_layerSurface, on ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                               : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
        commit();
    }
}

void LayerSurface::show()
{
    m_shown = true;
    // When create() found no usable output or an empty geometry, there is still no layer surface,
    // so a later show() tries again.
    if (!m_layerSurface)
        create();
}

void LayerSurface::hide()
{
    // Cleared before anything else, so a re-creation still queued by the closed handler finds it
    // false and does nothing.
    m_shown = false;
    destroy();
}

void LayerSurface::create()
{
    const WaylandClient::Output* output = client().outputFor(m_geometry);
    // An empty size must not reach the compositor: the protocol allows a zero width or height only
    // with both opposite edges anchored, and here only top and left are.
    if (!output || !client().layerShell() || !client().compositor() || m_geometry.isEmpty())
        return;
    m_output = output->output;
    m_outputOrigin = output->logical.topLeft();
    setScale(output->scale);
    createSurface();
    m_layerSurface = zwlr_layer_shell_v1_get_layer_surface(
        client().layerShell(), surface(), m_output, layerValue(m_layer), "desktop");
    static const zwlr_layer_surface_v1_listener listener = {
        .configure =
            [](void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width,
               uint32_t height) {
                static_cast<LayerSurface*>(data)->configure(serial, QSize(int(width), int(height)));
            },
        .closed =
            [](void* data, zwlr_layer_surface_v1*) {
                // The compositor will not show it again (its output went away): made anew on
                // the output that holds it now.
                auto* self = static_cast<LayerSurface*>(data);
                self->destroy();
                // Deferred to the event loop, so create() does not run inside this callback. With
                // self as context the call is dropped if the object dies first.
                if (self->m_shown)
                    QTimer::singleShot(0, self, [self] {
                        // Checked again because hide(), or a show() that already made the surface,
                        // may have come in between.
                        if (self->m_shown && !self->m_layerSurface)
                            self->create();
                    });
            },
    };
    zwlr_layer_surface_v1_add_listener(m_layerSurface, &listener, this);
    // Sway places a surface with exclusive zone 0 inside the area its bar leaves, which would
    // shift every panel; -1 keeps the frame where the model says.
    zwlr_layer_surface_v1_set_exclusive_zone(m_layerSurface, -1);
    zwlr_layer_surface_v1_set_anchor(m_layerSurface, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        m_layerSurface, m_keyboardInteractive
                            ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                            : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    applyPlacement();
    // The first commit carries no buffer; the configure that answers it allows one.
    commit();
    // Set directly, without a sync: a new surface has no earlier place on screen that events could
    // still refer to.
    m_placedOrigin = m_geometry.topLeft();
}

// Moves m_placedOrigin only when the compositor has processed the last commit. After quick moves
// to (10,0) and (20,0) two syncs are pending: the first answer sets (10,0), the second (20,0).
void LayerSurface::followPlacement()
{
    // Events come in order on one connection: what the compositor sent before a sync's answer
    // was worked out before it took the commit made ahead of that sync.
    static const wl_callback_listener listener = {
        .done =
            [](void* data, wl_callback* callback, uint32_t) {
                auto* self = static_cast<LayerSurface*>(data);
                auto& list = self->m_placements;
                const auto it = std::find_if(list.begin(), list.end(),
                                             [&](const auto& p) { return p.first == callback; });
                if (it == list.end())
                    return;
                self->m_placedOrigin = it->second;
                // Drops the answered sync and those queued before it, whose origins are outdated.
                // The callbacks are destroyed before their entries go, since the list holds the
                // only pointers to them.
                for (auto done = list.begin(); done != it + 1; ++done)
                    wl_callback_destroy(done->first);
                list.erase(list.begin(), it + 1);
            },
    };
    wl_callback* sync = wl_display_sync(client().display());
    wl_callback_add_listener(sync, &listener, this);
    m_placements.emplace_back(sync, m_geometry.topLeft());
    client().flush();
}

// Sends size, margins and input region as pending state; the caller must commit. Needs a live
// layer surface and the m_outputOrigin of its output.
void LayerSurface::applyPlacement()
{
    zwlr_layer_surface_v1_set_size(m_layerSurface, quint32(m_geometry.width()),
                                   quint32(m_geometry.height()));
    // Margins count from the output's corner, not the global origin: a panel at (2000,50) on an
    // output at (1920,0) gets top 50 and left 80.
    const QPoint offset = m_geometry.topLeft() - m_outputOrigin;
    zwlr_layer_surface_v1_set_margin(m_layerSurface, offset.y(), 0, 0, offset.x());
    wl_region* region = wl_compositor_create_region(client().compositor());
    // The region starts empty, so with input off it stays empty and clicks pass through to what
    // lies below. An empty m_inputRegion means the whole surface, not none of it.
    if (m_inputEnabled) {
        const QRegion input = m_inputRegion.isEmpty()
                                  ? QRegion(QRect(QPoint(0, 0), m_geometry.size()))
                                  : m_inputRegion;
        for (const QRect& rect : input)
            wl_region_add(region, rect.x(), rect.y(), rect.width(), rect.height());
    }
    wl_surface_set_input_region(surface(), region);
    // The compositor copies the region when it is set, so ours can go at once.
    wl_region_destroy(region);
}

// Takes down the protocol objects but keeps geometry, layer, input and keyboard settings and
// m_shown, so create() can rebuild the same panel. Pending syncs go first, as their listener
// points to this object. The layer surface goes before the wl_surface it gives a role to. May be
// called when nothing exists.
void LayerSurface::destroy()
{
    for (const auto& placement : m_placements)
        wl_callback_destroy(placement.first);
    m_placements.clear();
    if (m_layerSurface) {
        zwlr_layer_surface_v1_destroy(m_layerSurface);
        m_layerSurface = nullptr;
    }
    m_configured = false;
    m_configuredSize = QSize();
    m_output = nullptr;
    destroySurface();
}

void LayerSurface::configure(quint32 serial, QSize size)
{
    // The acknowledgement must precede the commit that answers this configure with a buffer.
    zwlr_layer_surface_v1_ack_configure(m_layerSurface, serial);
    m_configured = true;
    // A repeated configure of the same size on a mapped surface needs no full redraw; the first
    // one does, since only a buffer maps the surface.
    if (size != m_configuredSize || !isMapped()) {
        m_configuredSize = size;
        damageAll();
    }
    schedulePresent();
}

bool LayerSurface::mayAttach() const
{
    // Nothing before the first configure, and a resize waits for the configure of the new size.
    if (!m_layerSurface || !m_configured)
        return false;
    // A zero width or height in a configure leaves the size to us, so it holds nothing back.
    // Otherwise, growing from 300x200 to 400x200 blocks buffers until a configure of 400x200
    // arrives.
    return !m_configuredSize.isValid() || m_configuredSize.isEmpty() ||
           m_configuredSize == m_geometry.size();
}

void LayerSurface::outputsChanged()
{
    if (!m_layerSurface)
        return;
    for (const WaylandClient::Output& output : client().outputs()) {
        if (output.output != m_output)
            continue;
        // The global geometry stays the same when the output moves, but the margins are relative
        // to its origin and must be worked out again.
        const bool moved = output.logical.topLeft() != m_outputOrigin;
        m_outputOrigin = output.logical.topLeft();
        if (moved) {
            applyPlacement();
            commit();
        }
        setScale(output.scale);
        return;
    }
}
