#pragma once

#include "ScreenLockSources.h"
#include "SessionSignals.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

#include <functional>

class QDBusServiceWatcher;

/// The session signals from logind and the screen savers. PrepareForSleep puts the displays to
/// sleep and wakes them; the session's Active property resigns and re-activates. The screen is
/// locked while the session's LockedHint or any screen saver's ActiveChanged says so, and
/// unlocked once all of them say otherwise: logind's Lock and Unlock signals are requests to a
/// locker, not the lock's state, so they are not followed. A screen saver that leaves the bus no
/// longer holds the lock.
/// `system` is normally the system bus and `session` the session bus; tests pass private buses.
class LogindSessionSignals final : public SessionSignals {
    Q_OBJECT
public:
    LogindSessionSignals(QDBusConnection system, QDBusConnection session,
                         QObject* parent = nullptr);

    /// The session object being watched, once found.
    QString sessionPath() const { return m_sessionPath; }
    bool isScreenLocked() const { return m_lock.locked(); }

Q_SIGNALS:
    /// The session object was found and is watched.
    void sessionFound();

private Q_SLOTS:
    void onPrepareForSleep(bool sleeping);
    void onScreenSaverActive(bool active, const QDBusMessage& message);
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    void findSession();
    void watchSession(const QString& path);
    void watchScreenSavers();
    /// Reads a property of the session and hands it to `apply`, without waiting for it.
    void readSessionProperty(const QString& name, std::function<void(const QVariant&)> apply);
    void setActive(bool active);
    void setLocked(const QString& source, bool locked);

    QDBusConnection m_system;
    QDBusConnection m_session;
    QString m_sessionPath;
    QDBusServiceWatcher* m_saverOwners = nullptr;
    ScreenLockSources m_lock;
    bool m_systemSleeping = false;
    bool m_active = true;
};
