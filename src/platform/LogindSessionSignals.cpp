/*
 * Turns D-Bus messages from logind and the desktop's screen savers into the sleep, activity and
 * lock signals of `SessionSignals`. The constructor subscribes on both buses and asks for the
 * current state with asynchronous calls, so answers arrive later, through the event loop. What
 * arrives ends in `onPrepareForSleep`, `setActive` or `setLocked`, which hold back repeats. Lock
 * reports are kept per source in `m_lock`: one key for logind's hint, and the interface name for a
 * screen saver.
 */
#include "LogindSessionSignals.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <unistd.h>

namespace {
const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString lockedHint = QStringLiteral("LockedHint");
/// The lock source the login session's hint is recorded under.
const QString sessionSource = QStringLiteral("logind");

struct ScreenSaver {
    // Doubles as the key in `m_lock`, so the two org.freedesktop.ScreenSaver rows count as one
    // lock source.
    QString interface; // also its well-known name on the bus
    QString path;
};
/// The screen savers' common interface and the desktops' own; KDE and XFCE serve the common one
/// at /ScreenSaver too.
const ScreenSaver screenSavers[] = {
    {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver")},
    {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/ScreenSaver")},
    {QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver")},
    {QStringLiteral("org.cinnamon.ScreenSaver"), QStringLiteral("/org/cinnamon/ScreenSaver")},
    {QStringLiteral("org.mate.ScreenSaver"), QStringLiteral("/org/mate/ScreenSaver")},
};
} // namespace

LogindSessionSignals::LogindSessionSignals(QDBusConnection system, QDBusConnection session,
                                           QObject* parent)
    : SessionSignals(parent), m_system(std::move(system)), m_session(std::move(session))
{
    // The two buses are independent: without one of them, the signals that come from the other
    // still work.
    if (m_system.isConnected()) {
        m_system.connect(login1, managerPath, managerInterface, QStringLiteral("PrepareForSleep"),
                         this, SLOT(onPrepareForSleep(bool)));
        findSession();
    }
    if (m_session.isConnected())
        watchScreenSavers();
}

// With XDG_SESSION_ID set to "3", asks GetSession("3"); when it is unset or empty, asks for the
// session this process belongs to by its pid. An error reply leaves `m_sessionPath` empty and
// `sessionFound` unsent, while sleep and the screen savers are followed all the same.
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
    // `this` as the context object drops the callback if this object is destroyed before the reply
    // comes.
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
    // The first path wins: a second call would subscribe to PropertiesChanged again.
    if (path.isEmpty() || !m_sessionPath.isEmpty())
        return;
    // Set before the read below, which addresses its call to this path. The subscription also
    // comes before the read, so a change made in between is not missed.
    m_sessionPath = path;
    m_system.connect(login1, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                     SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    // A lock that began before we started is seen now, not only at its end.
    readSessionProperty(lockedHint,
                        [this](const QVariant& value) { setLocked(sessionSource, value.toBool()); });
    // Sent before the LockedHint reply can be handled: a listener may still see `isScreenLocked()`
    // false for a session that is locked.
    Q_EMIT sessionFound();
}

void LogindSessionSignals::watchScreenSavers()
{
    // Each name once: the five rows give four names, as the common interface has two paths.
    QStringList names;
    for (const ScreenSaver& saver : screenSavers) {
        // Only from the current owner of the saver's name (the bus library maps the name to its
        // owner's unique name): any other program on the bus could otherwise pause us.
        m_session.connect(saver.interface, saver.path, saver.interface,
                          QStringLiteral("ActiveChanged"),
                          this, SLOT(onScreenSaverActive(bool, QDBusMessage)));
        if (!names.contains(saver.interface))
            names.append(saver.interface);
    }
    // A screen saver that quits (or crashes) while active leaves nothing locked behind it.
    m_saverOwners = new QDBusServiceWatcher(this);
    m_saverOwners->setConnection(m_session);
    m_saverOwners->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    m_saverOwners->setWatchedServices(names);
    // The unregistered name equals the interface that `onScreenSaverActive` records under, so this
    // releases that very entry.
    connect(m_saverOwners, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& name) { setLocked(name, false); });
    // The state now, from the savers that run; never start one just to ask.
    for (const ScreenSaver& saver : screenSavers) {
        QDBusMessage get = QDBusMessage::createMethodCall(saver.interface, saver.path,
                                                          saver.interface,
                                                          QStringLiteral("GetActive"));
        get.setAutoStartService(false);
        auto* watcher = new QDBusPendingCallWatcher(m_session.asyncCall(get), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, source = saver.interface](QDBusPendingCallWatcher* w) {
                    const QDBusPendingReply<bool> reply = *w;
                    // Only a true answer counts. The common interface is asked at two paths under
                    // one key, so a false or an error from one path must not undo a true from the
                    // other.
                    if (reply.isValid() && reply.value())
                        setLocked(source, true);
                    w->deleteLater();
                });
    }
}

// Needs `m_sessionPath` set. On an error reply `apply` is not called, and the last known state
// stands.
void LogindSessionSignals::readSessionProperty(const QString& name,
                                               std::function<void(const QVariant&)> apply)
{
    QDBusMessage get = QDBusMessage::createMethodCall(login1, m_sessionPath, propertiesInterface,
                                                      QStringLiteral("Get"));
    get << sessionInterface << name;
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [apply = std::move(apply)](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<QDBusVariant> reply = *w;
                // Get wraps its result in a D-Bus variant; `variant()` takes out the plain value
                // that callers convert with `toBool()`.
                if (reply.isValid())
                    apply(reply.value().variant());
                w->deleteLater();
            });
}

void LogindSessionSignals::onPrepareForSleep(bool sleeping)
{
    // `m_systemSleeping` starts false, so a wake without a sleep before it emits nothing.
    if (sleeping == m_systemSleeping)
        return;
    m_systemSleeping = sleeping;
    if (sleeping)
        Q_EMIT screensDidSleep();
    else
        Q_EMIT screensDidWake();
}

void LogindSessionSignals::onScreenSaverActive(bool active, const QDBusMessage& message)
{
    // The slot serves every saver; the message's interface tells which one spoke and matches the
    // key used for its GetActive reply.
    setLocked(message.interface(), active);
}

void LogindSessionSignals::onPropertiesChanged(const QString& interface,
                                               const QVariantMap& changed,
                                               const QStringList& invalidated)
{
    // The object reports changes of its other interfaces through the same signal.
    if (interface != sessionInterface)
        return;
    const QString active = QStringLiteral("Active");
    // A changed property comes either with its value in `changed` or by name alone in
    // `invalidated`; in the second case the value has to be fetched.
    if (const auto it = changed.constFind(active); it != changed.constEnd())
        setActive(it->toBool());
    else if (invalidated.contains(active))
        readSessionProperty(active, [this](const QVariant& value) { setActive(value.toBool()); });
    if (const auto it = changed.constFind(lockedHint); it != changed.constEnd())
        setLocked(sessionSource, it->toBool());
    else if (invalidated.contains(lockedHint))
        readSessionProperty(lockedHint, [this](const QVariant& value) {
            setLocked(sessionSource, value.toBool());
        });
}

void LogindSessionSignals::setActive(bool active)
{
    // `m_active` starts true, so the first signal sent can only be `sessionDidResignActive`.
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        Q_EMIT sessionDidBecomeActive();
    else
        Q_EMIT sessionDidResignActive();
}

void LogindSessionSignals::setLocked(const QString& source, bool locked)
{
    if (!m_lock.set(source, locked))
        return;
    // The signal follows the combined state, not the argument, which speaks for one source: a
    // saver that ends while the session's hint is still set does not unlock the screen.
    if (m_lock.locked())
        Q_EMIT screenIsLocked();
    else
        Q_EMIT screenIsUnlocked();
}
