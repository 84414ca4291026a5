#pragma once

#include <QHash>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <memory>

/// Watches a set of folders with inotify for files written, moved, created or deleted in
/// them, and reports a burst of changes once, 100 ms after it settles.
class InotifyWatch final : public QObject {
    Q_OBJECT
public:
    explicit InotifyWatch(QObject* parent = nullptr);
    ~InotifyWatch() override;

    /// Replaces the watched folders.
    void setFolders(const QStringList& folders);
    QStringList folders() const { return m_watches.values(); }

Q_SIGNALS:
    void changed();

private:
    void drain();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<int, QString> m_watches;
    QTimer m_settle;
};
