#include "PictureCache.h"

#include "RegularFile.h"
#include "WorkerPool.h"

#include <QImageReader>
#include <QThreadPool>

#include <cmath>

PictureCache& PictureCache::shared()
{
    static PictureCache cache; // lives on the main thread for the whole process
    return cache;
}

int PictureCache::bucket(const QSizeF& size)
{
    const double longer = std::max(size.width(), size.height());
    if (!std::isfinite(longer) || longer <= 50)
        return 100;
    const auto n = static_cast<long long>(std::floor(2 * longer));
    if (n <= 100)
        return 100;
    // A widget larger than any screen still gets a bounded decode.
    const long long rounded = (n + 99) / 100 * 100;
    return static_cast<int>(std::min<long long>(rounded, 20000));
}

QString PictureCache::key(const QString& path, int bucket)
{
    return path + QLatin1Char('|') + QString::number(bucket);
}

QImage PictureCache::decode(const QString& path, int bucket)
{
    // Read as bytes first: a picture path may name a FIFO or a device, which must never block
    // a decoding thread.
    const auto decoded =
        RegularFile::readImage(path, RegularFile::pictureLimit, [bucket](QImageReader& reader) {
            reader.setAutoTransform(true);
            reader.setAllocationLimit(1024); // megabytes; refuses absurd headers
            const QSize full = reader.size();
            if (full.isValid() && !full.isEmpty()) {
                // The longer side after orientation is the longer side before it too.
                const int longer = std::max(full.width(), full.height());
                if (longer > bucket) {
                    const double scale = double(bucket) / longer;
                    // Scaled decoding: JPEG readers decode straight to the smaller size.
                    reader.setScaledSize(
                        QSize(std::max(1, int(std::lround(full.width() * scale))),
                              std::max(1, int(std::lround(full.height() * scale)))));
                }
            }
            return true;
        });
    if (!decoded)
        return {};
    QImage image = *decoded;
    const int longer = std::max(image.width(), image.height());
    if (longer > bucket)
        image = image.scaled(image.size().scaled(bucket, bucket, Qt::KeepAspectRatio),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::optional<QImage> PictureCache::cached(const QString& path, int bucket) const
{
    const auto it = m_images.constFind(key(path, bucket));
    if (it == m_images.constEnd())
        return std::nullopt;
    return *it;
}

bool PictureCache::isPending(const QString& path, int bucket) const
{
    return m_pending.contains(key(path, bucket));
}

void PictureCache::request(const QString& path, int bucket, QObject* receiver,
                           std::function<void(const QImage&)> done)
{
    const QString k = key(path, bucket);
    if (const auto it = m_images.constFind(k); it != m_images.constEnd()) {
        done(*it);
        return;
    }
    const bool started = m_pending.contains(k);
    m_pending[k].append({receiver, std::move(done)});
    if (started)
        return;
    ++m_decodes;
    // Low priority: pictures are decoration, never more urgent than other background work.
    WorkerPool::shared().start(
        [this, k, path, bucket] {
            const QImage image = decode(path, bucket);
            QMetaObject::invokeMethod(
                this, [this, k, image] { finished(k, image); }, Qt::QueuedConnection);
        },
        -1);
}

void PictureCache::finished(const QString& key, const QImage& image)
{
    m_images.insert(key, image);
    const QList<Waiter> waiters = m_pending.take(key);
    for (const Waiter& w : waiters) {
        if (w.receiver)
            w.done(image);
    }
}
