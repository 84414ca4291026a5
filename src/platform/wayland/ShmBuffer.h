#pragma once

#include <QImage>
#include <QRegion>

#include <functional>

struct wl_buffer;
struct wl_shm;

/// One shared-memory buffer of a layer surface: an ARGB image the compositor reads once it is
/// attached. It is busy from its commit until the compositor releases it, and is drawn into
/// only while not busy.
class ShmBuffer final {
public:
    /// `size` in device pixels. `released` is called when the compositor lets go of it.
    ShmBuffer(wl_shm* shm, QSize size, std::function<void()> released);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    bool isValid() const { return m_buffer != nullptr; }
    QSize size() const { return m_image.size(); }
    /// The pixels, in place in the shared memory.
    QImage& image() { return m_image; }
    wl_buffer* buffer() const { return m_buffer; }
    bool isBusy() const { return m_busy; }
    void setBusy() { m_busy = true; }
    /// What changed on the surface since this buffer was last drawn (in surface coordinates).
    QRegion& stale() { return m_stale; }

private:
    wl_buffer* m_buffer = nullptr;
    void* m_memory = nullptr;
    qsizetype m_bytes = 0;
    QImage m_image;
    QRegion m_stale;
    bool m_busy = false;
    std::function<void()> m_released;
};
