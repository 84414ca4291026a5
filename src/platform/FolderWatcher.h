#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class QSocketNotifier;

/// One inotify instance for the whole program. Each folder is watched once, however many
/// holders ask for it (counted; the watch goes with the last holder), and its events are handed
/// to every holder. When the system's watches run out, the user is told once on standard error
/// and `watchesExhausted` is emitted, so the folders that stop updating are not a silent fault.
///
/// `add` and `remove` may be called from any thread (folder models open watches on their
/// worker, since a path lookup can block); handlers run on the thread that made the watcher,
/// which must run an event loop (the main thread for `shared`).
class FolderWatcher final : public QObject {
    Q_OBJECT

public:
    /// Receives the events of one folder read together, their masks combined.
    using Handler = std::function<void(uint32_t mask)>;

    explicit FolderWatcher(QObject* parent = nullptr);
    ~FolderWatcher() override;
    /// The program's watcher; first called on the main thread.
    static FolderWatcher& shared();

    /// Watches `path` for the events in `mask` (inotify flags). Returns a token for `remove`,
    /// or 0 when the folder cannot be watched; `error` then holds the errno value.
    int add(const QString& path, uint32_t mask, Handler handler, int* error = nullptr);
    /// Stops one holder's watch; unknown and zero tokens are ignored.
    void remove(int token);

    /// Whether adding a watch has failed for lack of watches.
    bool exhausted() const;
    /// Kernel watches in use (one per folder, however many holders).
    int watchCount() const;
    /// The inotify descriptor (-1 when inotify is unavailable).
    int descriptor() const { return m_fd; }

    /// The text told to the user when watches run out.
    static QString exhaustedMessage();

Q_SIGNALS:
    /// Watches ran out for the first time. Emitted once per watcher, on its thread.
    void watchesExhausted();

private:
    void readEvents();
    void reportExhausted();

    struct Holder {
        int wd = -1;
        uint32_t mask = 0;
        Handler handler;
    };

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    mutable std::mutex m_mutex;
    QHash<int, Holder> m_holders;        // by token
    QHash<int, QList<int>> m_tokensByWd; // holders of each kernel watch
    int m_nextToken = 1;
    bool m_exhausted = false;
};
