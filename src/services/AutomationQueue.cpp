#include "AutomationQueue.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QPointer>
#include <QThread>
#include <QVariant>

AutomationQueue::AutomationQueue()
{
    m_thread.reset(QThread::create([this] { work(); }));
    m_thread->setObjectName(QStringLiteral("tessaly.automation"));
    m_thread->start();
}

AutomationQueue::~AutomationQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_thread->wait();
}

AutomationQueue& AutomationQueue::shared()
{
    static AutomationQueue queue;
    return queue;
}

bool AutomationQueue::isCurrentThread() const
{
    return QThread::currentThread() == m_thread.get();
}

void AutomationQueue::enqueue(Job job, QObject* context, Completion completion)
{
    // The guard is made here, on the caller's thread, and only read on the main thread.
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    auto task = [job = std::move(job), guard, hasContext, completion = std::move(completion)] {
        const std::optional<QString> result = job ? job() : std::nullopt;
        QCoreApplication* app = QCoreApplication::instance();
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
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void AutomationQueue::enqueueDBusCall(const QDBusMessage& call, int timeoutMs, QObject* context,
                                      Completion completion)
{
    enqueue([call, timeoutMs] { return callDBus(call, timeoutMs); }, context,
            std::move(completion));
}

void AutomationQueue::work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            task = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        task();
    }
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
    call << QStringLiteral("Tessaly") << uint(0) << QString() << summary << body << QStringList()
         << QVariantMap() << int(-1);
    return call;
}
