#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

class FolderWatcher;

/// The installed applications (.desktop files) that have a process of this user running, for
/// the launcher widget to mark. Linux posts no launch or quit notices to an ordinary program,
/// so the processes are looked at every few seconds while a widget holds the set, which is
/// published when it changed. The .desktop files are read once and again only after the
/// application folders changed (watched through the program's inotify instance).
class RunningApps final : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 5000;

    /// `procRoot` holds the process folders ("/proc"); `applicationFolders` the .desktop files
    /// (the XDG application folders by default).
    explicit RunningApps(QString procRoot = QStringLiteral("/proc"),
                         QStringList applicationFolders = {}, QObject* parent = nullptr);
    ~RunningApps() override;
    static RunningApps& shared();

    /// Paths of the .desktop files of running applications.
    const QSet<QString>& paths() const { return m_paths; }
    bool isRunning() const { return m_timer.isActive(); }

    void retain();
    void release();
    /// Recomputes now; publishes when the set changed.
    void refresh();
    /// How many times the .desktop files have been read.
    int indexReads() const { return m_indexReads; }

    /// The program a desktop entry's Exec line starts, or empty when it goes through a
    /// launcher that starts many different applications (env is looked through).
    static QString execProgram(const QString& exec);

Q_SIGNALS:
    void pathsChanged();

private:
    void indexApplications();
    void watchFolders(const QStringList& folders);
    void foldersChanged();
    QSet<QString> compute() const;

    QString m_procRoot;
    QStringList m_applicationFolders;
    /// Program base names and absolute paths, to desktop files.
    QHash<QString, QStringList> m_byProgram;
    QSet<QString> m_paths;
    QTimer m_timer;
    /// Lets a burst of installs settle before the files are read again.
    QTimer m_reindex;
    QList<int> m_watches;
    QPointer<FolderWatcher> m_watcher;
    bool m_indexStale = false;
    int m_indexReads = 0;
    int m_refs = 0;
};
