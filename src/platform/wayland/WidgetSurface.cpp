#include "WidgetSurface.h"

#include "ShmBuffer.h"
#include "WaylandClient.h"

#include <QPainter>

#include <wayland-client.h>

#include <algorithm>

namespace {
// Two buffers let one be drawn while the compositor reads the other; a third covers a
// compositor that holds the last one a little longer.
constexpr size_t maxBuffers = 3;

std::vector<WidgetSurface*>& everySurface()
{
    static std::vector<WidgetSurface*> list;
    return list;
}
} // namespace

WidgetSurface::WidgetSurface(WaylandClient& client, QWidget* widget)
    : m_client(client), m_widget(widget)
{
    everySurface().push_back(this);
    connect(&m_silence, &FrameSilence::silentChanged, this, &WidgetSurface::unseenChanged);
}

WidgetSurface::~WidgetSurface()
{
    std::erase(everySurface(), this);
    destroySurface();
}

WidgetSurface* WidgetSurface::fromSurface(wl_surface* surface)
{
    if (!surface)
        return nullptr;
    // Only our own surfaces carry user data on this connection; other objects are never
    // surfaces.
    return static_cast<WidgetSurface*>(wl_surface_get_user_data(surface));
}

WidgetSurface* WidgetSurface::forWidget(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    for (WidgetSurface* surface : everySurface()) {
        if (surface->m_widget == widget && surface->m_surface && surface->showsWidget())
            return surface;
    }
    return nullptr;
}

void WidgetSurface::createSurface()
{
    m_surface = wl_compositor_create_surface(m_client.compositor());
    wl_surface_set_user_data(m_surface, this);
}

void WidgetSurface::destroySurface()
{
    if (m_frameCallback) {
        wl_callback_destroy(m_frameCallback);
        m_frameCallback = nullptr;
    }
    m_silence.answered();
    if (m_surface) {
        wl_surface_destroy(m_surface);
        m_surface = nullptr;
    }
    m_buffers.clear();
    m_committedPixels = QSize();
    m_client.flush();
    setMapped(false);
}

void WidgetSurface::commit()
{
    wl_surface_commit(m_surface);
    m_client.flush();
}

void WidgetSurface::setScale(int scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    damageAll();
}

void WidgetSurface::damageAll()
{
    damage(QRegion(QRect(QPoint(0, 0), surfaceSize())));
}

void WidgetSurface::damage(const QRegion& region)
{
    m_pending += region & QRect(QPoint(0, 0), surfaceSize());
    if (!m_pending.isEmpty())
        schedulePresent();
}

void WidgetSurface::schedulePresent()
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

ShmBuffer* WidgetSurface::freeBuffer(QSize pixels)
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
    made->stale() = QRegion(QRect(QPoint(0, 0), surfaceSize()));
    m_buffers.push_back(std::move(made));
    return m_buffers.back().get();
}

void WidgetSurface::drawRegion(QImage& image, QWidget* widget, const QRegion& region)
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

void WidgetSurface::draw(QImage& image, const QRegion& region)
{
    drawRegion(image, m_widget, region);
}

void WidgetSurface::present()
{
    // Throttled: nothing until the role allows a buffer, at most one frame per frame callback.
    if (!m_surface || m_frameCallback || m_pending.isEmpty() || !m_widget || !mayAttach())
        return;
    const QSize size = surfaceSize();
    const QSize pixels = size * m_scale;
    ShmBuffer* buffer = freeBuffer(pixels);
    if (!buffer)
        return;
    const QRect bounds(QPoint(0, 0), size);
    for (const auto& other : m_buffers)
        other->stale() += m_pending;
    const QRegion paint = buffer->stale() & bounds;
    buffer->stale() = QRegion();

    QImage& image = buffer->image();
    image.setDevicePixelRatio(m_scale);
    m_drawing = true;
    draw(image, paint);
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
                auto* self = static_cast<WidgetSurface*>(data);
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

void WidgetSurface::setMapped(bool mapped)
{
    if (mapped == m_mapped)
        return;
    m_mapped = mapped;
    Q_EMIT mappedChanged(mapped);
}
