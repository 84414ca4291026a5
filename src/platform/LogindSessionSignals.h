#pragma once

#include "SessionSignals.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QVariantMap>

/// The session signals from logind and the screen saver: PrepareForSleep and an active screen
/// saver put the displays to sleep (they wake when both are over), the session's Active
/// property resigns and re-activates, its Lock and Unlock signals lock and unlock.
/// `system` is normally the system bus and `session` the session bus; tests pass a private bus
/// for both.
class LogindSessionSignals final : public SessionSignals {
    Q_OBJECT
public:
    LogindSessionSignals(QDBusConnection system, QDBusConnection session,
                         QObject* parent = nullptr);

    /// The session object being watched, once found.
    QString sessionPath() const { return m_sessionPath; }

Q_SIGNALS:
    /// The session object was found and is watched.
    void sessionFound();

private Q_SLOTS:
    void onPrepareForSleep(bool sleeping);
    void onScreenSaverActive(bool active);
    void onLock();
    void onUnlock();
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    void findSession();
    void watchSession(const QString& path);
    void setAsleep(bool systemSleeping, bool saverActive);
    void setActive(bool active);

    QDBusConnection m_system;
    QDBusConnection m_session;
    QString m_sessionPath;
    bool m_systemSleeping = false;
    bool m_saverActive = false;
    bool m_active = true;
};
