#pragma once

#include "FileEntry.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <memory>

/// The live listing of one folder's immediate children, shared by everyone looking at that
/// folder and kept current by an inotify watch (all models share the program's one inotify
/// instance, FolderWatcher). Listings and watch opening run on the "tessaly.dir" queue;
/// everything else, including the last release, happens on the main thread. The model follows
/// the path: a folder moved away lists as empty and the watch is re-opened by path.
class DirectoryModel final : public QObject {
    Q_OBJECT

public:
    static constexpr int debounceMs = 250;
    static constexpr int reopenAfterGoneMs = 1000;
    static constexpr int retryMissingMs = 5000;

    /// The model for a folder ("~" expanded, path standardized), created on first request.
    /// Holders keep the returned pointer for as long as they show or watch the folder.
    static std::shared_ptr<DirectoryModel> shared(const QString& path);
    /// The registry key of a path.
    static QString standardizedPath(const QString& path);

    ~DirectoryModel() override;

    QUrl url() const { return QUrl::fromLocalFile(m_path); }
    QString path() const { return m_path; }
    const QList<FileEntry>& entries() const { return m_entries; }
    /// False until the first listing is published, then true for good.
    bool loaded() const { return m_loaded; }
    /// Whether a watch is open on the folder right now.
    bool isWatching() const { return m_watch != 0; }

Q_SIGNALS:
    void entriesChanged();
    void loadedChanged();
    /// After every listing the model takes in, changed or not: a rescan is through.
    void listingPublished();

private:
    explicit DirectoryModel(QString path);
    void startListing();
    void publish(QList<FileEntry> entries);
    void openWatch();
    void watchOpened(int token);
    void cancelWatch();
    void scheduleReopen(int ms);
    void eventsArrived(uint32_t mask);

    std::weak_ptr<DirectoryModel> m_self;
    QString m_path;
    QList<FileEntry> m_entries;
    bool m_loaded = false;
    /// The folder's watch in the program's one inotify instance (0: none).
    int m_watch = 0;
    QTimer m_pending;
    QTimer m_retry;
};
