#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class FolderWatcher;

/// The installed applications (.desktop files) that have a process of this user running, for
/// the launcher widget to mark. Linux posts no launch or quit notices to an ordinary program,
/// so the processes are looked at every few seconds while a widget holds the set, which is
/// published when it changed. The .desktop files are read once and again only after the
/// application folders changed (watched through the program's inotify instance). Both the
/// process scan and the reading of the folders run on a worker, one at a time; the set starts
/// empty and fills once the first scan is done.
class RunningApps final : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 5000;

    /// Program base names and absolute paths, to desktop files.
    using Index = QHash<QString, QStringList>;
    /// What one scan finds.
    struct Scan final {
        /// Read afresh when the scan was given no index.
        std::optional<Index> index;
        /// The application folders and every folder below them, to watch (with a fresh index).
        QStringList folders;
        QSet<QString> paths;
    };
    /// Scans the processes of `procRoot` against `index`, reading the .desktop files of
    /// `applicationFolders` first when no index is given. Blocks: runs on a worker.
    using Scanner = std::function<Scan(const QString& procRoot,
                                       const QStringList& applicationFolders,
                                       const std::optional<Index>& index)>;
    static Scan scan(const QString& procRoot, const QStringList& applicationFolders,
                     const std::optional<Index>& index);

    /// `procRoot` holds the process folders ("/proc"); `applicationFolders` the .desktop files
    /// (the XDG application folders by default); `scanner` does the blocking part.
    explicit RunningApps(QString procRoot = QStringLiteral("/proc"),
                         QStringList applicationFolders = {}, Scanner scanner = &RunningApps::scan,
                         QObject* parent = nullptr);
    ~RunningApps() override;
    static RunningApps& shared();

    /// Paths of the .desktop files of running applications.
    const QSet<QString>& paths() const { return m_paths; }
    bool isRunning() const { return m_timer.isActive(); }

    void retain();
    void release();
    /// Starts a scan now unless one is under way; publishes when the set changed.
    void refresh();
    /// Main thread. Blocks until the scan under way (if any) is done and taken in.
    void waitIdle();
    /// How many times the .desktop files have been read.
    int indexReads() const { return m_indexReads; }

    /// The program a desktop entry's Exec line starts, or empty when it goes through a
    /// launcher that starts many different applications (env is looked through).
    static QString execProgram(const QString& exec);

Q_SIGNALS:
    void pathsChanged();
    /// A scan's result was taken in, changed or not.
    void scanned();

private:
    void watchFolders(const QStringList& folders);
    void foldersChanged();
    void takeIn(Scan result);

    QString m_procRoot;
    QStringList m_applicationFolders;
    Scanner m_scanner;
    Index m_byProgram;
    QSet<QString> m_paths;
    QTimer m_timer;
    /// Lets a burst of installs settle before the files are read again.
    QTimer m_reindex;
    QList<int> m_watches;
    QPointer<FolderWatcher> m_watcher;
    bool m_indexStale = true;
    bool m_scanning = false;
    /// Asked for while a scan was under way: one more follows it.
    bool m_again = false;
    int m_indexReads = 0;
    int m_refs = 0;
};
