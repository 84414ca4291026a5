#pragma once

#include "FileEntry.h"
#include "FileTransfer.h"
#include "OrganizerMove.h"
#include "OrganizerRule.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

class DirectoryModel;
class SerialQueue;

/// Runs the organizer rules: watches the source folder of every enabled rule, moves files that
/// have settled into their rule's destination, keeps the last 200 moves in memory and undoes
/// them on request. State lives on the main thread; listings for a run-now and copies to other
/// file systems run on a worker.
class Organizer final : public QObject {
    Q_OBJECT
public:
    static constexpr int logLimit = 200;
    static constexpr int debounceMs = 1500;
    static constexpr int recheckMs = 4000;
    static constexpr int recentlyMovedSeconds = 120;

    /// `rules` gives the store's rules, in the store's order, whenever asked.
    explicit Organizer(std::function<QList<OrganizerRule>()> rules, QObject* parent = nullptr);
    ~Organizer() override;

    /// The five rules offered when the user adds one; all start disabled.
    static QList<OrganizerRule> templates();
    /// "~" expanded and the path standardized.
    static QString resolve(const QString& path);

    /// Starts watching; nothing is watched before.
    void start();
    /// Follows the enabled rules' sources: call whenever the rules change.
    void syncWatchers();
    /// Moves what the folder's rules take from `listing` now; returns how many moved at once
    /// (moves to another file system finish later and are logged then).
    int organize(const QString& path, const QList<FileEntry>& listing, bool immediate);
    /// Every enabled rule's source listed once off the main thread and organized at once;
    /// `done` gets the number of files moved, on the main thread.
    void runAllNow(std::function<void(int)> done);
    /// Puts a moved file back (under a free name when its old one is taken); false when the
    /// file is gone, and then the log keeps the entry. Across file systems the copy back runs on
    /// the worker and the entry leaves the log when it is done.
    bool undo(const OrganizerMove& move);
    void undoAll();
    /// Stops the copy to another file system in progress (its working copy is removed and the
    /// source stays) and drops the waiting ones; run at quit. Blocks until the worker lets go.
    void cancel();

    /// Called on the worker after every few megabytes a copy to another file system writes,
    /// with the flag `cancel` sets. Tests use it to watch or hold a copy in flight.
    using ChunkObserver = std::function<void(const std::atomic<bool>& cancelled)>;
    void setChunkObserver(ChunkObserver observer) { m_observer = std::move(observer); }

    const QList<OrganizerMove>& log() const { return m_log; }
    QStringList watchedPaths() const;
    bool isStarted() const { return m_started; }

Q_SIGNALS:
    void logChanged();

private:
    struct Watcher {
        std::shared_ptr<DirectoryModel> model;
        QMetaObject::Connection subscription;
        std::unique_ptr<QTimer> debounce;
    };
    void record(const OrganizerMove& move);
    /// A copy to another file system, on the worker; `finished` gets whether it was moved.
    void moveAcross(const FileEntry& entry, const QString& destination, const QString& rule,
                    std::function<void(bool)> finished);
    void undoAcross(const OrganizerMove& move, const QString& folder, const QString& name);
    void forget(const OrganizerMove& move);
    FileTransfer::CopyControl copyControl() const;

    std::function<QList<OrganizerRule>()> m_rules;
    QList<OrganizerMove> m_log;
    std::map<QString, Watcher> m_watchers;
    bool m_started = false;
    QHash<QString, qint64> m_lastSize;
    QTimer m_recheck;
    /// Folders where something was still arriving at their last look.
    QSet<QString> m_recheckPaths;
    /// Told of each copy to another file system that the running run-now started.
    std::function<void(bool)> m_acrossFinished;
    /// Paths being copied to another file system (moves and undos), so none is copied twice.
    QSet<QString> m_inFlight;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    ChunkObserver m_observer;
    std::unique_ptr<SerialQueue> m_worker;
};
