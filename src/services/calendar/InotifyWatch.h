#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

/// Watches a set of folders (through the program's one inotify instance) for files written,
/// moved, created or deleted in them, and reports a burst of changes once: `settleMs` after the
/// last change, or `maxDelayMs` after the first when changes keep coming, so a sync tool
/// writing many files causes one reload, yet a steady trickle still shows.
class InotifyWatch final : public QObject {
    Q_OBJECT
public:
    static constexpr int settleMs = 400;
    static constexpr int maxDelayMs = 3000;

    explicit InotifyWatch(QObject* parent = nullptr);
    ~InotifyWatch() override;

    /// Replaces the watched folders.
    void setFolders(const QStringList& folders);
    QStringList folders() const { return m_folders; }

Q_SIGNALS:
    void changed();

private:
    void noteChange();
    void clear();

    QStringList m_folders;
    QList<int> m_tokens;
    QTimer m_settle;
    QElapsedTimer m_burst;
};
