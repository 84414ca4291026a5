#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <optional>

/// The process-wide store of background pictures, decoded off the main thread at the size a
/// widget needs (its bucket) and kept for the life of the process. A picture that cannot be
/// read is remembered as a null image, so it is not tried again.
class PictureCache final : public QObject {
    Q_OBJECT
public:
    static PictureCache& shared();

    /// The pixel size a widget of `size` points loads its picture at: twice its longer side,
    /// rounded down, then up to the next multiple of 100 (100 at least).
    static int bucket(const QSizeF& size);
    /// The cache key: the path, "|" and the bucket.
    static QString key(const QString& path, int bucket);
    /// Reads the file at most `bucket` pixels on its longer side, with its orientation applied;
    /// a null image when it cannot be read. Blocking: runs on a worker thread.
    static QImage decode(const QString& path, int bucket);

    /// The picture when it is cached (a null image for an unreadable file).
    std::optional<QImage> cached(const QString& path, int bucket) const;
    /// Calls `done` on the main thread with the picture: at once when cached, otherwise after
    /// a decode on a worker thread. Requests for the same key share one decode. Nothing is
    /// called when `receiver` is gone by then.
    void request(const QString& path, int bucket, QObject* receiver,
                 std::function<void(const QImage&)> done);

    /// How many decodes were started, for tests and measurements.
    int decodesStarted() const { return m_decodes; }
    bool isPending(const QString& path, int bucket) const;

private:
    PictureCache() = default;
    void finished(const QString& key, const QImage& image);

    struct Waiter {
        QPointer<QObject> receiver;
        std::function<void(const QImage&)> done;
    };
    QHash<QString, QImage> m_images;
    QHash<QString, QList<Waiter>> m_pending;
    int m_decodes = 0;
};
