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
/// scaled, on a worker. Jobs and results are kept by path, size and modification time, so
/// each size of a file is a job of its own; failures are not kept, so a file that changes is
/// asked for again. Main thread only.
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
        /// The thumbnailer's handle for this job's request, once it answered the call.
        uint handle = 0;
        std::vector<Done> waiting;
    };

    void probeBus();
    /// After the thumbnailer reported the file ready (`answered`), a miss keeps waiting while
    /// the job's own request is still out: the report may have been for another size.
    void lookInCache(const QString& key, bool answered = false);
    void cacheMissed(const QString& key);
    void askThumbnailer(const QString& key);
    void decode(const QString& key);
    void finish(const QString& key, const std::optional<QImage>& image);
    /// Takes the job off the file's list of jobs waiting for the thumbnailer; whether it was on.
    bool stopWaiting(const QString& uri, const QString& key);

    QDBusConnection m_bus;
    Presence m_presence = Presence::unknown;
    QStringList m_waitingForBus;
    QHash<QString, Job> m_jobs;
    /// Jobs waiting for the thumbnailer, by file: one file may be asked for at several sizes.
    QHash<QString, QSet<QString>> m_keysByUri;
    QSet<QString> m_thumbnailerFailed;
    QCache<QString, QImage> m_images;
    int m_thumbnailerRequests = 0;
};
