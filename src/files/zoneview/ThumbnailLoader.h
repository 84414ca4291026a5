#pragma once

#include "FileEntry.h"

#include <QCache>
#include <QDBusConnection>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

/// Thumbnails for file tiles, made without ever blocking the main thread. A thumbnail comes
/// from the freedesktop cache when it holds a current one; otherwise the desktop's thumbnailer
/// (org.freedesktop.thumbnails.Thumbnailer1) is asked to make one, when it runs or can be
/// started, so videos and documents get pictures too; otherwise images are decoded here,
/// scaled, on a worker. Results are kept in memory by path, size and modification time;
/// failures are not, so a file that changes is asked for again. Main thread only.
class ThumbnailLoader final : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const std::optional<QImage>&)>;

    static constexpr int capacity = 600;
    /// How long the thumbnailer may take before the file is decoded here instead.
    static constexpr int thumbnailerTimeoutMs = 15000;

    explicit ThumbnailLoader(const QDBusConnection& bus, QObject* parent = nullptr);
    /// The loader of the running program, on the session bus.
    static ThumbnailLoader& shared();

    /// A thumbnail already made for the file at `size` points.
    std::optional<QImage> cached(const FileEntry& entry, double size) const;
    /// Makes the thumbnail and delivers it (or nothing) on the main thread to `done`, unless
    /// `context` is gone. Several requests for the same file and size share one job.
    void request(const FileEntry& entry, double size, QObject* context, Done done);

    /// The freedesktop size class for a pixel size.
    static QString flavorFor(int pixelSize);
    /// Jobs not finished yet.
    int pending() const { return int(m_jobs.size()); }
    /// Requests made of the desktop's thumbnailer so far.
    int thumbnailerRequests() const { return m_thumbnailerRequests; }

private Q_SLOTS:
    void thumbnailReady(uint handle, const QStringList& uris);
    void thumbnailFailed(uint handle, const QStringList& uris, int code, const QString& message);

private:
    enum class Presence { unknown, absent, present };
    struct Job {
        QString path;
        QString uri;
        int pixelSize = 0;
        bool askedThumbnailer = false;
        std::vector<Done> waiting;
    };

    void probeBus();
    void lookInCache(const QString& key);
    void cacheMissed(const QString& key);
    void askThumbnailer(const QString& key);
    void decode(const QString& key);
    void finish(const QString& key, const std::optional<QImage>& image);

    QDBusConnection m_bus;
    Presence m_presence = Presence::unknown;
    QStringList m_waitingForBus;
    QHash<QString, Job> m_jobs;
    QHash<QString, QString> m_keyByUri;
    QSet<QString> m_thumbnailerFailed;
    QCache<QString, QImage> m_images;
    int m_thumbnailerRequests = 0;
};
