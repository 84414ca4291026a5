/*
 * Keeps one flag, whether a tray host is present, in step with the session by asking the watcher
 * service again at every sign of change. Three things lead to ask(): construction, a new owner of
 * the watcher's name, and the watcher's signals about hosts. Its reply ends in setPresent(), which
 * signals only real changes.
 */
#include "NotifierHostWatch.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

namespace {
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString watcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
} // namespace

NotifierHostWatch::NotifierHostWatch(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)),
      m_names(new QDBusServiceWatcher(watcherService, m_bus,
                                      QDBusServiceWatcher::WatchForOwnerChange, this))
{
    connect(m_names, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                watcherOwnerChanged(newOwner);
            });
    // Hosts announce themselves to the watcher, which tells everyone.
    m_bus.connect(watcherService, watcherPath, watcherInterface,
                  QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(ask()));
    m_bus.connect(watcherService, watcherPath, watcherInterface,
                  QStringLiteral("StatusNotifierHostUnregistered"), this, SLOT(ask()));
    // The reply comes through the event loop, so a listener connected right after construction
    // still hears it.
    ask();
}

NotifierHostWatch::~NotifierHostWatch() = default;

void NotifierHostWatch::watcherOwnerChanged(const QString& newOwner)
{
    // No owner means the watcher has left the bus, and no host can be known without it.
    if (newOwner.isEmpty()) {
        setPresent(false);
        return;
    }
    // A new watcher gets the full number of attempts, whatever its predecessor used up.
    m_retries = 0;
    Q_EMIT watcherAppeared();
    ask();
}

void NotifierHostWatch::ask()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    // The interface is null when the bus is not connected. The registration check waits for the
    // bus, unlike the query below.
    if (!m_bus.interface() || !m_bus.interface()->isServiceRegistered(watcherService).value()) {
        setPresent(false);
        return;
    }
    get << watcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                QDBusPendingReply<QDBusVariant> reply = *call;
                // A watcher that has just taken its name may not serve its object yet.
                if (reply.isError() && m_retries < 20) {
                    ++m_retries;
                    QTimer::singleShot(250, this, &NotifierHostWatch::ask);
                    return;
                }
                m_retries = 0;
                setPresent(!reply.isError() && reply.value().variant().toBool());
            });
}

void NotifierHostWatch::setPresent(bool present)
{
    if (present == m_present)
        return;
    m_present = present;
    Q_EMIT hostPresentChanged(present);
}
