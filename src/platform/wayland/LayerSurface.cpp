#include "LayerSurface.h"

#include "ShmBuffer.h"
#include "WaylandClient.h"

// The generated header names an argument "namespace", a C++ keyword.
#define namespace name_space
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <wayland-client.h>

#include <algorithm>

namespace {
// Two buffers let one be drawn while the compositor reads the other; a third covers a
// compositor that holds the last one a little longer.
constexpr size_t maxBuffers = 3;

quint32 layerValue(LayerSurface::Layer layer)
{
    return layer == LayerSurface::Layer::Top ? ZWLR_LAYER_SHELL_V1_LAYER_TOP
                                             : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM;
}
} // namespace

LayerSurface::LayerSurface(WaylandClient& client, QWidget* widget)
    : m_client(client), m_widget(widget)
{
    connect(&client, &WaylandClient::outputsChanged, this, &LayerSurface::outputsChanged);
    connect(&m_silence, &FrameSilence::silentChanged, this, &LayerSurface::unseenChanged);
}

LayerSurface::~LayerSurface()
{
    destroy();
}

LayerSurface* LayerSurface::fromSurface(wl_surface* surface)
{
    if (!surface)
        return nullptr;
    // Only our own surfaces carry user data on this connection; other objects are never
    // surfaces.
    return static_cast<LayerSurface*>(wl_surface_get_user_data(surface));
}

void LayerSurface::setGeometry(const QRect& global)
{
    if (global == m_geometry)
        return;
    const QSize oldSize = m_geometry.size();
    m_geometry = global;
    if (!m_layerSurface)
        return;
    const WaylandClient::Output* output = m_client.outputFor(global);
    if (output && output->output != m_output) {
        // Another output: a layer surface belongs to one, so it is made again there.
        destroy();
        create();
        return;
    }
    applyPlacement();
    commit();
    followPlacement();
    if (global.size() != oldSize)
        m_pending = QRegion(QRect(QPoint(0, 0), global.size())); // drawn after the configure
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
    if (!m_layerSurface)
        create();
}

void LayerSurface::hide()
{
    m_shown = false;
    destroy();
}

void LayerSurface::create()
{
    const WaylandClient::Output* output = m_client.outputFor(m_geometry);
    if (!output || !m_client.layerShell() || !m_client.compositor() || m_geometry.isEmpty())
        return;
    m_output = output->output;
    m_outputOrigin = output->logical.topLeft();
    m_scale = output->scale;
    m_surface = wl_compositor_create_surface(m_client.compositor());
    wl_surface_set_user_data(m_surface, this);
    m_layerSurface = zwlr_layer_shell_v1_get_layer_surface(
        m_client.layerShell(), m_surface, m_output, layerValue(m_layer), "desktop");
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
                if (self->m_shown)
                    QTimer::singleShot(0, self, [self] {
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
    m_placedOrigin = m_geometry.topLeft();
}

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
                for (auto done = list.begin(); done != it + 1; ++done)
                    wl_callback_destroy(done->first);
                list.erase(list.begin(), it + 1);
            },
    };
    wl_callback* sync = wl_display_sync(m_client.display());
    wl_callback_add_listener(sync, &listener, this);
    m_placements.emplace_back(sync, m_geometry.topLeft());
    m_client.flush();
}

void LayerSurface::applyPlacement()
{
    zwlr_layer_surface_v1_set_size(m_layerSurface, quint32(m_geometry.width()),
                                   quint32(m_geometry.height()));
    const QPoint offset = m_geometry.topLeft() - m_outputOrigin;
    zwlr_layer_surface_v1_set_margin(m_layerSurface, offset.y(), 0, 0, offset.x());
    wl_region* region = wl_compositor_create_region(m_client.compositor());
    if (m_inputEnabled) {
        const QRegion input = m_inputRegion.isEmpty()
                                  ? QRegion(QRect(QPoint(0, 0), m_geometry.size()))
                                  : m_inputRegion;
        for (const QRect& rect : input)
            wl_region_add(region, rect.x(), rect.y(), rect.width(), rect.height());
    }
    wl_surface_set_input_region(m_surface, region);
    wl_region_destroy(region);
}

void LayerSurface::commit()
{
    wl_surface_commit(m_surface);
    m_client.flush();
}

void LayerSurface::destroy()
{
    for (const auto& placement : m_placements)
        wl_callback_destroy(placement.first);
    m_placements.clear();
    if (m_frameCallback) {
        wl_callback_destroy(m_frameCallback);
        m_frameCallback = nullptr;
    }
    m_silence.answered();
    if (m_layerSurface) {
        zwlr_layer_surface_v1_destroy(m_layerSurface);
        m_layerSurface = nullptr;
    }
    if (m_surface) {
        wl_surface_destroy(m_surface);
        m_surface = nullptr;
    }
    m_buffers.clear();
    m_configured = false;
    m_configuredSize = QSize();
    m_committedPixels = QSize();
    m_output = nullptr;
    m_client.flush();
    setMapped(false);
}

void LayerSurface::configure(quint32 serial, QSize size)
{
    zwlr_layer_surface_v1_ack_configure(m_layerSurface, serial);
    m_configured = true;
    if (size != m_configuredSize) {
        m_configuredSize = size;
        m_pending = QRegion(QRect(QPoint(0, 0), m_geometry.size()));
    }
    if (!m_mapped)
        m_pending = QRegion(QRect(QPoint(0, 0), m_geometry.size()));
    schedulePresent();
}

void LayerSurface::damage(const QRegion& region)
{
    m_pending += region & QRect(QPoint(0, 0), m_geometry.size());
    if (!m_pending.isEmpty())
        schedulePresent();
}

void LayerSurface::schedulePresent()
{
    if (m_presentQueued)
        return;
    m_presentQueued = true;
    // After the paints of this round of the event loop, so they make one frame.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_presentQueued = false;
            present();
        },
        Qt::QueuedConnection);
}

ShmBuffer* LayerSurface::freeBuffer(QSize pixels)
{
    // Buffers of another size are of no more use once the compositor has let them go.
    std::erase_if(m_buffers, [&](const std::unique_ptr<ShmBuffer>& buffer) {
        return !buffer->isBusy() && buffer->size() != pixels;
    });
    for (const auto& buffer : m_buffers) {
        if (!buffer->isBusy())
            return buffer.get();
    }
    if (m_buffers.size() >= maxBuffers)
        return nullptr; // drawn when one is released
    auto made = std::make_unique<ShmBuffer>(m_client.shm(), pixels, [this] {
        if (!m_pending.isEmpty())
            schedulePresent();
    });
    if (!made->isValid())
        return nullptr;
    made->stale() = QRegion(QRect(QPoint(0, 0), m_geometry.size()));
    m_buffers.push_back(std::move(made));
    return m_buffers.back().get();
}

void LayerSurface::drawRegion(QImage& image, QWidget* widget, const QRegion& region)
{
    if (region.isEmpty())
        return;
    QPainter painter(&image);
    painter.setClipRegion(region);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QRect& rect : region)
        painter.fillRect(rect, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // render() puts the region's top left corner at the offset it is given.
    widget->render(&painter, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
}

void LayerSurface::present()
{
    // Throttled: nothing before the first configure, at most one frame per frame callback,
    // and a resize waits for the configure of the new size.
    if (!m_layerSurface || !m_configured || m_frameCallback || m_pending.isEmpty() || !m_widget)
        return;
    if (m_configuredSize.isValid() && !m_configuredSize.isEmpty() &&
        m_configuredSize != m_geometry.size())
        return;
    const QSize pixels = m_geometry.size() * m_scale;
    ShmBuffer* buffer = freeBuffer(pixels);
    if (!buffer)
        return;
    const QRect bounds(QPoint(0, 0), m_geometry.size());
    for (const auto& other : m_buffers)
        other->stale() += m_pending;
    const QRegion paint = buffer->stale() & bounds;
    buffer->stale() = QRegion();

    QImage& image = buffer->image();
    image.setDevicePixelRatio(m_scale);
    m_drawing = true;
    drawRegion(image, m_widget, paint);
    m_drawing = false;

    wl_surface_set_buffer_scale(m_surface, m_scale);
    wl_surface_attach(m_surface, buffer->buffer(), 0, 0);
    // Only what changed since the last frame; all of it when the buffer's size changed.
    QRegion damaged = pixels == m_committedPixels ? m_pending : QRegion(bounds);
    // A rounded shape's edge comes as a row of thin rectangles: one around them says as much.
    if (damaged.rectCount() > 4)
        damaged = damaged.boundingRect();
    for (const QRect& rect : damaged)
        wl_surface_damage_buffer(m_surface, rect.x() * m_scale, rect.y() * m_scale,
                                 rect.width() * m_scale, rect.height() * m_scale);
    m_pending = QRegion();
    m_committedPixels = pixels;
    static const wl_callback_listener frameListener = {
        .done =
            [](void* data, wl_callback* callback, uint32_t) {
                auto* self = static_cast<LayerSurface*>(data);
                wl_callback_destroy(callback);
                self->m_frameCallback = nullptr;
                self->m_silence.answered();
                if (!self->m_pending.isEmpty())
                    self->schedulePresent();
            },
    };
    m_frameCallback = wl_surface_frame(m_surface);
    wl_callback_add_listener(m_frameCallback, &frameListener, this);
    m_silence.asked();
    buffer->setBusy();
    commit();
    setMapped(true);
}

void LayerSurface::outputsChanged()
{
    if (!m_layerSurface)
        return;
    for (const WaylandClient::Output& output : m_client.outputs()) {
        if (output.output != m_output)
            continue;
        const bool moved = output.logical.topLeft() != m_outputOrigin;
        const bool rescaled = output.scale != m_scale;
        m_outputOrigin = output.logical.topLeft();
        m_scale = output.scale;
        if (moved) {
            applyPlacement();
            commit();
        }
        if (rescaled)
            damage(QRegion(QRect(QPoint(0, 0), m_geometry.size())));
        return;
    }
}

void LayerSurface::setMapped(bool mapped)
{
    if (mapped == m_mapped)
        return;
    m_mapped = mapped;
    Q_EMIT mappedChanged(mapped);
}
