/*
 * Shares one piece of anonymous memory between the compositor, as a wl_buffer, and Qt, as a
 * QImage, so that painting needs no copy. An empty size or a failed system call leaves m_buffer
 * null, which isValid reports.
 */
#include "ShmBuffer.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

ShmBuffer::ShmBuffer(wl_shm* shm, QSize size, std::function<void()> released)
    : m_released(std::move(released))
{
    if (!shm || size.isEmpty())
        return;
    // Rows have no padding: 100 by 50 pixels give a stride of 400 and 20000 bytes.
    const int stride = size.width() * 4;
    m_bytes = qsizetype(stride) * size.height();
    const int fd = memfd_create("tessaly-panel", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return;
    if (ftruncate(fd, m_bytes) != 0) {
        close(fd);
        return;
    }
    m_memory = mmap(nullptr, size_t(m_bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (m_memory == MAP_FAILED) {
        // MAP_FAILED is not null, and the destructor unmaps whatever is not null.
        m_memory = nullptr;
        close(fd);
        return;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(m_bytes));
    // ARGB8888 in the protocol is the little-endian 32-bit word Qt calls premultiplied ARGB32.
    m_buffer = wl_shm_pool_create_buffer(pool, 0, size.width(), size.height(), stride,
                                         WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd); // the compositor holds its own handle on the memory
    static const wl_buffer_listener listener = {
        .release =
            [](void* data, wl_buffer*) {
                auto* self = static_cast<ShmBuffer*>(data);
                // Cleared before the callback, which can then find this buffer free.
                self->m_busy = false;
                if (self->m_released)
                    self->m_released();
            },
    };
    wl_buffer_add_listener(m_buffer, &listener, this);
    m_image = QImage(static_cast<uchar*>(m_memory), size.width(), size.height(), stride,
                     QImage::Format_ARGB32_Premultiplied);
}

ShmBuffer::~ShmBuffer()
{
    // The image only borrows the mapping, so it is dropped before the memory goes.
    m_image = QImage();
    if (m_buffer)
        wl_buffer_destroy(m_buffer);
    if (m_memory)
        munmap(m_memory, size_t(m_bytes));
}
