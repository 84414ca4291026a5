#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusServiceWatcher;

/// Follows whether a StatusNotifier host (a panel's tray) is there: the watcher service
/// org.kde.StatusNotifierWatcher on the bus, saying a host registered with it. Hosts and
/// watchers come and go as panels start, restart and quit.
class NotifierHostWatch final : public QObject {
    Q_OBJECT
public:
    explicit NotifierHostWatch(QDBusConnection bus, QObject* parent = nullptr);
    ~NotifierHostWatch() override;

    bool hostPresent() const { return m_present; }

Q_SIGNALS:
    void hostPresentChanged(bool present);
    /// A new watcher took the service: items registered with the old one must register again.
    void watcherAppeared();

private Q_SLOTS:
    void ask();

private:
    void watcherOwnerChanged(const QString& newOwner);
    void setPresent(bool present);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_names; // child
    bool m_present = false;
    int m_retries = 0; // asked again while a new watcher sets up
};
