/*
 * Runs jobs through one shared queue and brings their results back to the application's thread. A
 * job returns an optional string, where an empty optional means failure, and its completion is
 * posted to the application's event loop. D-Bus calls are wrapped as such jobs, so the wait for a
 * reply happens on the queue.
 */
#include "AutomationQueue.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QPointer>
#include <QThread>
#include <QVariant>

AutomationQueue& AutomationQueue::shared()
{
    static AutomationQueue queue;
    return queue;
}

bool AutomationQueue::isCurrentThread() const { return m_queue.isCurrentThread(); }

void AutomationQueue::enqueue(Job job, QObject* context, Completion completion)
{
    // The guard is made here, on the caller's thread, and only read on the main thread.
    QPointer<QObject> guard(context);
    // A null guard alone could mean either no context or one since destroyed. The flag tells them
    // apart: without a context the completion still runs, with a destroyed one it is skipped.
    const bool hasContext = context != nullptr;
    auto task = [job = std::move(job), guard, hasContext, completion = std::move(completion)] {
        const std::optional<QString> result = job ? job() : std::nullopt;
        QCoreApplication* app = QCoreApplication::instance();
        // The job has run by now; only its result is dropped.
        if (!completion || !app)
            return;
        QMetaObject::invokeMethod(
            app,
            [guard, hasContext, completion, result] {
                if (!hasContext || guard)
                    completion(result);
            },
            Qt::QueuedConnection);
    };
    m_queue.post(std::move(task));
}

void AutomationQueue::enqueueDBusCall(const QDBusMessage& call, int timeoutMs, QObject* context,
                                      Completion completion)
{
    enqueue([call, timeoutMs] { return callDBus(call, timeoutMs); }, context,
            std::move(completion));
}

std::optional<QString> AutomationQueue::callDBus(const QDBusMessage& call, int timeoutMs)
{
    // Blocking calls never run on the main thread: refused there, as a failed call.
    if (QCoreApplication* app = QCoreApplication::instance();
        app && QThread::currentThread() == app->thread())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    const QList<QVariant> args = reply.arguments();
    // A reply without arguments is a success with an empty string, unlike the failures above.
    if (args.isEmpty())
        return QString();
    return args.first().toString();
}

QDBusMessage AutomationQueue::notificationCall(const QString& summary, const QString& body)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Order and types must match the Notify signature, hence the explicit uint and int: 0 replaces
    // no earlier notification, and -1 leaves the expiry to the server.
    call << QStringLiteral("Tessaly") << uint(0) << QString() << summary << body << QStringList()
         << QVariantMap() << int(-1);
    return call;
}
