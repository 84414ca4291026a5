#include "PictureRenderer.h"

#include "WorkerPool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

PictureRenderer::PictureRenderer(QObject* parent) : QObject(parent) {}

PictureRenderer::~PictureRenderer() = default;

void PictureRenderer::request(const Request& request)
{
    if (request.picture.isNull() || request.size.isEmpty()) {
        m_wanted.reset();
        m_done.reset();
        if (!m_result.isNull()) {
            m_result = {};
            Q_EMIT rendered();
        }
        return;
    }
    if (m_wanted && *m_wanted == request)
        return;
    m_wanted = request;
    if (m_done && *m_done == request)
        return;
    if (!m_running)
        start(request);
    // Otherwise the newest request starts when the running one finishes.
}

void PictureRenderer::start(const Request& request)
{
    m_running = request;
    ++m_started;
    // The application object outlives every worker; this object may not, so the result is
    // handed over only while it still exists.
    QPointer<PictureRenderer> self(this);
    WorkerPool::shared().start(
        [self, request] {
            const ImageBackground image{{}, request.blur, 0, 0};
            const QImage result = image.render(request.picture, request.size, request.ratio);
            QMetaObject::invokeMethod(
                qApp,
                [self, request, result] {
                    if (self)
                        self->finished(request, result);
                },
                Qt::QueuedConnection);
        },
        -1); // decoration: below any other background work
}

void PictureRenderer::finished(const Request& request, const QImage& image)
{
    m_running.reset();
    // A picture cleared meanwhile stays cleared.
    if (m_wanted) {
        m_result = image;
        m_done = request;
        Q_EMIT rendered();
        if (!(*m_wanted == request))
            start(*m_wanted);
    }
}
