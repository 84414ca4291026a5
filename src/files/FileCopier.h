#pragma once

#include "Result.h"
#include "SerialQueue.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

/// Copies and cross-device moves for the file actions, one at a time on the "tessaly.copy"
/// worker, so a large copy never stalls the desktop. Each item is copied under a hidden working
/// name in its destination folder and takes its free name, on the main thread, only when it is
/// complete: a folder never shows a half-copied file. A failed copy leaves nothing behind;
/// `cancelAll` (run when the application quits) stops the copy in progress and removes every
/// working copy.
class FileCopier final : public QObject {
    Q_OBJECT

public:
    /// Called on the main thread with the new item's URL or why there is none, unless the
    /// context given with the request is gone.
    using Done = std::function<void(const Result<QUrl>&)>;

    /// Working copies are named with this prefix; the leading dot keeps them out of listings.
    static constexpr const char* workingPrefix = ".tessaly-copy-";

    explicit FileCopier(QObject* parent = nullptr);
    /// Cancels and cleans up as `cancelAll` does.
    ~FileCopier() override;
    /// The copier of the running program; cancelled when the application quits.
    static FileCopier& shared();

    /// Copies `source` into `folder` (which must exist) under the free name for `name`.
    void copy(const QString& source, const QString& folder, const QString& name, QObject* context,
              Done done);
    /// Moves `item` into `folder` (created when missing) under a free name: at once on one file
    /// system; across file systems a copy on the worker, then the original is removed.
    void move(const QUrl& item, const QUrl& folder, QObject* context, Done done);
    /// As `move` on one file system; across file systems a copy that leaves the item in place
    /// (a drop from another disk).
    void transfer(const QUrl& item, const QUrl& folder, QObject* context, Done done);

    /// Stops the copy in progress, drops the waiting ones (their requests fail) and removes
    /// every working copy. Blocks until the worker has let go of the copy in progress.
    void cancelAll();
    /// Copies requested and not yet finished.
    int pending() const { return int(m_jobs.size()); }

    /// Called on the worker after every few megabytes copied, with the flag `cancelAll` sets.
    /// Tests use it to hold a copy in flight; set it before requesting copies.
    using ChunkObserver = std::function<void(const std::atomic<bool>& cancelled)>;
    void setChunkObserver(ChunkObserver observer) { m_observer = std::move(observer); }

Q_SIGNALS:
    /// The last pending copy finished.
    void idle();

private:
    struct Job {
        QString source;
        QString folder;
        QString name;
        QString working;
        bool removeSource = false;
        bool hasContext = false;
        QPointer<QObject> context;
        Done done;
    };

    void enqueue(Job job);
    void copied(quint64 id, const Result<void>& result);
    void finish(quint64 id, const Result<QUrl>& result);

    SerialQueue m_queue{QStringLiteral("tessaly.copy")};
    QHash<quint64, Job> m_jobs;
    quint64 m_nextId = 1;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    ChunkObserver m_observer;
};
