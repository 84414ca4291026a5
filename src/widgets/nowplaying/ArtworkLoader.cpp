/*
 * Loads one picture at a time, from a local file or through the network gate, and decodes it on a
 * worker thread. Each accepted load takes a new token, which travels with the fetch, the worker
 * and the queued call back to the application's thread. There deliver drops a result whose token
 * is no longer current. Workers hold copies of the bytes, path and side and touch no member of the
 * loader.
 */
#include "ArtworkLoader.h"

#include "Net.h"
#include "RegularFile.h"
#include "WorkerPool.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>

namespace {
bool configure(QImageReader& reader, int side)
{
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Only shrinks: 4000 x 1000 with a side of 144 is read at 144 x 36. A very thin picture could
    // round to a height of 0, so each side is kept at 1 or more. Rotation doesn't change which
    // length is the longest.
    if (size.isValid() && std::max(size.width(), size.height()) > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return true;
}
} // namespace

ArtworkLoader::ArtworkLoader(const Net& gate, QObject* parent) : QObject(parent), m_gate(gate) {}

ArtworkLoader::~ArtworkLoader()
{
    // Cancelled, so nothing of this half-destroyed object hears it finish.
    delete m_transfer.data();
}

bool ArtworkLoader::isLoadable(const QUrl& url) const
{
    return url.isLocalFile() || !m_gate.checkArtwork(url);
}

QImage ArtworkLoader::decode(const QByteArray& bytes, int side)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    configure(reader, side);
    return reader.read();
}

void ArtworkLoader::load(const std::optional<QUrl>& url, int side)
{
    // The same address is skipped while it is loading or has its picture, even for another side;
    // after a failure it is tried again.
    if (url == m_url && (m_loading || !m_image.isNull()))
        return;
    // A worker already decoding can't be called back, so the new token makes deliver ignore its
    // result.
    ++m_token;
    delete m_transfer.data();
    m_url = url;
    m_loading = false;
    if (!m_image.isNull()) {
        m_image = {};
        Q_EMIT imageChanged();
    }
    if (!url || !isLoadable(*url)) {
        Q_EMIT finished();
        return;
    }
    m_loading = true;
    if (url->isLocalFile()) {
        decodeOffThread({}, url->toLocalFile(), side);
        return;
    }
    const quint64 token = m_token;
    m_transfer =
        m_gate.fetchArtwork(*url, byteLimit, this, [this, token, side](NetResult<QByteArray> body) {
            // Done: it deletes itself, never from here.
            m_transfer.clear();
            if (token != m_token)
                return;
            // A failed fetch also ends in deliver, which clears m_loading and emits finished.
            if (!body)
                return deliver(token, {});
            decodeOffThread(body.value(), {}, side);
        });
}

void ArtworkLoader::decodeOffThread(const QByteArray& bytes, const QString& path, int side)
{
    const quint64 token = m_token;
    // The application object outlives every worker; this object may not, so the result is
    // handed over only while it still exists.
    QPointer<ArtworkLoader> self(this);
    WorkerPool::shared().start([self, token, bytes, path, side] {
        QImage image;
        // An empty path means that the bytes hold the picture; load hands over one or the other.
        if (path.isEmpty()) {
            image = decode(bytes, side);
        } else {
            // A FIFO or device named like a picture is never opened for a blocking read.
            image = RegularFile::readImage(path, byteLimit, [side](QImageReader& reader) {
                        return configure(reader, side);
                    }).value_or(QImage());
        }
        QMetaObject::invokeMethod(
            qApp,
            [self, token, image] {
                if (self)
                    self->deliver(token, image);
            },
            Qt::QueuedConnection);
    });
}

void ArtworkLoader::deliver(quint64 token, const QImage& image)
{
    if (token != m_token)
        return;
    m_loading = false;
    if (!image.isNull()) {
        m_image = image;
        Q_EMIT imageChanged();
    }
    Q_EMIT finished();
}
