#pragma once

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

/// The process-wide cache of file icons and thumbnails that file tiles draw (600 entries,
/// least recently used go first). Icons come from the icon theme by the file's type;
/// thumbnails from the freedesktop thumbnail cache when it holds a current one, else from a
/// scaled decode of an image file, made off the main thread. Main thread only.
class IconCache final : public QObject {
    Q_OBJECT

public:
    static constexpr int capacity = 600;

    explicit IconCache(QObject* parent = nullptr);
    static IconCache& shared();

    /// The file's icon, synchronous.
    QIcon icon(const QUrl& url);

    /// "path|size|seconds since 1970": a changed file or size gets a new key.
    static QString thumbnailKey(const QString& path, const QDateTime& modified, double size);
    /// A thumbnail already made, if any.
    std::optional<QImage> cachedThumbnail(const QUrl& url, const QDateTime& modified, double size);
    /// The thumbnail at `size` points square (times the screen's scale), delivered on the main
    /// thread to `done` unless `context` is gone; nothing when none can be made (and nothing
    /// is cached then, so it is asked for again next time).
    void thumbnail(const QUrl& url, const QDateTime& modified, double size, QObject* context,
                   std::function<void(const std::optional<QImage>&)> done);

    /// Blocking: the thumbnail of a file at a pixel size, or nothing.
    static std::optional<QImage> makeThumbnail(const QString& path, int pixelSize);
    /// Blocking: a current thumbnail from the freedesktop cache only, or nothing.
    static std::optional<QImage> freedesktopThumbnail(const QString& path, int pixelSize);
    /// Whether a thumbnail's Thumb::MTime text stands for the file time `seconds`: whole
    /// seconds, as most thumbnailers write it, or with a fraction, as some do
    /// ("1797514929.331743").
    static bool thumbnailTimeMatches(const QString& text, qint64 seconds);
    /// Blocking: the file decoded as an image at most `pixelSize` on its longer side, or nothing.
    static std::optional<QImage> decodedThumbnail(const QString& path, int pixelSize);
    /// Where the freedesktop cache keeps a file's thumbnail of one size class.
    static QString freedesktopThumbnailPath(const QString& path, const QString& sizeClass);
    /// The scale of the main screen, 2 when there is none.
    static double screenScale();

    int count() const { return int(m_cache.size()); }

private:
    struct Entry {
        QIcon icon;
        QImage image;
    };
    /// The style's file or folder icon, made once and shared by every entry that needs it.
    QIcon sharedFallback(bool directory);
    /// One icon per theme name and theme, shared by every file of that type (with the
    /// pixmaps it has decoded).
    QIcon themed(const QString& name, const QString& generic = {});

    QCache<QString, Entry> m_cache;
    QIcon m_fileFallback;
    QIcon m_folderFallback;
    QHash<QString, QIcon> m_themed;
    QHash<QString, std::vector<std::function<void(const std::optional<QImage>&)>>> m_waiting;
};
