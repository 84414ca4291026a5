#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

/// The installed applications (.desktop files) that have a process of this user running, for
/// the launcher widget to mark. Linux posts no launch or quit notices to an ordinary program,
/// so the set is recomputed every few seconds while a widget holds it, and published when it
/// changed.
class RunningApps final : public QObject {
    Q_OBJECT
public:
    static constexpr int intervalMs = 5000;

    /// `procRoot` holds the process folders ("/proc"); `applicationFolders` the .desktop files
    /// (the XDG application folders by default).
    explicit RunningApps(QString procRoot = QStringLiteral("/proc"),
                         QStringList applicationFolders = {}, QObject* parent = nullptr);
    static RunningApps& shared();

    /// Paths of the .desktop files of running applications.
    const QSet<QString>& paths() const { return m_paths; }
    bool isRunning() const { return m_timer.isActive(); }

    void retain();
    void release();
    /// Recomputes now; publishes when the set changed.
    void refresh();

    /// The program a desktop entry's Exec line starts, or empty when it goes through a
    /// launcher that starts many different applications (env is looked through).
    static QString execProgram(const QString& exec);

Q_SIGNALS:
    void pathsChanged();

private:
    void indexApplications();
    QSet<QString> compute() const;

    QString m_procRoot;
    QStringList m_applicationFolders;
    /// Program base names and absolute paths, to desktop files.
    QHash<QString, QStringList> m_byProgram;
    QSet<QString> m_paths;
    QTimer m_timer;
    int m_refs = 0;
};
