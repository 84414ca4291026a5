#include "LogindSessionSignals.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <unistd.h>

namespace {
const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace

LogindSessionSignals::LogindSessionSignals(QDBusConnection system, QDBusConnection session,
                                           QObject* parent)
    : SessionSignals(parent), m_system(std::move(system)), m_session(std::move(session))
{
    if (m_system.isConnected()) {
        m_system.connect(login1, managerPath, managerInterface, QStringLiteral("PrepareForSleep"),
                         this, SLOT(onPrepareForSleep(bool)));
        findSession();
    }
    if (m_session.isConnected()) {
        // Any screen saver that speaks the common interface, whoever owns the name.
        m_session.connect(QString(), QStringLiteral("/org/freedesktop/ScreenSaver"),
                          QStringLiteral("org.freedesktop.ScreenSaver"),
                          QStringLiteral("ActiveChanged"), this, SLOT(onScreenSaverActive(bool)));
        m_session.connect(QString(), QStringLiteral("/ScreenSaver"),
                          QStringLiteral("org.freedesktop.ScreenSaver"),
                          QStringLiteral("ActiveChanged"), this, SLOT(onScreenSaverActive(bool)));
    }
}

void LogindSessionSignals::findSession()
{
    const QByteArray id = qgetenv("XDG_SESSION_ID");
    QDBusMessage call = id.isEmpty()
        ? QDBusMessage::createMethodCall(login1, managerPath, managerInterface,
                                         QStringLiteral("GetSessionByPID"))
        : QDBusMessage::createMethodCall(login1, managerPath, managerInterface,
                                         QStringLiteral("GetSession"));
    if (id.isEmpty())
        call << quint32(::getpid());
    else
        call << QString::fromLocal8Bit(id);
    // Asynchronous: a slow or absent logind never holds up the launch.
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<QDBusObjectPath> reply = *w;
                if (reply.isValid())
                    watchSession(reply.value().path());
                w->deleteLater();
            });
}

void LogindSessionSignals::watchSession(const QString& path)
{
    if (path.isEmpty() || !m_sessionPath.isEmpty())
        return;
    m_sessionPath = path;
    m_system.connect(login1, path, sessionInterface, QStringLiteral("Lock"), this,
                     SLOT(onLock()));
    m_system.connect(login1, path, sessionInterface, QStringLiteral("Unlock"), this,
                     SLOT(onUnlock()));
    m_system.connect(login1, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                     SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    Q_EMIT sessionFound();
}

void LogindSessionSignals::onPrepareForSleep(bool sleeping)
{
    setAsleep(sleeping, m_saverActive);
}

void LogindSessionSignals::onScreenSaverActive(bool active)
{
    setAsleep(m_systemSleeping, active);
}

void LogindSessionSignals::setAsleep(bool systemSleeping, bool saverActive)
{
    const bool before = m_systemSleeping || m_saverActive;
    m_systemSleeping = systemSleeping;
    m_saverActive = saverActive;
    const bool after = m_systemSleeping || m_saverActive;
    if (after == before)
        return;
    if (after)
        Q_EMIT screensDidSleep();
    else
        Q_EMIT screensDidWake();
}

void LogindSessionSignals::onLock() { Q_EMIT screenIsLocked(); }

void LogindSessionSignals::onUnlock() { Q_EMIT screenIsUnlocked(); }

void LogindSessionSignals::onPropertiesChanged(const QString& interface,
                                               const QVariantMap& changed,
                                               const QStringList& invalidated)
{
    if (interface != sessionInterface)
        return;
    const auto it = changed.constFind(QStringLiteral("Active"));
    if (it != changed.constEnd()) {
        setActive(it->toBool());
        return;
    }
    if (!invalidated.contains(QStringLiteral("Active")))
        return;
    QDBusMessage get = QDBusMessage::createMethodCall(login1, m_sessionPath, propertiesInterface,
                                                      QStringLiteral("Get"));
    get << sessionInterface << QStringLiteral("Active");
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<QDBusVariant> reply = *w;
                if (reply.isValid())
                    setActive(reply.value().variant().toBool());
                w->deleteLater();
            });
}

void LogindSessionSignals::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        Q_EMIT sessionDidBecomeActive();
    else
        Q_EMIT sessionDidResignActive();
}
