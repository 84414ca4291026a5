#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

#include "SerialQueue.h"

#include <functional>
#include <optional>

/// The one serial worker for blocking calls to outside programs (file managers,
/// notifications, players): jobs run one at a time in the order they were queued, never on
/// the main thread; each gives text or nothing, and its completion runs on the main thread.
class AutomationQueue final {
public:
    using Job = std::function<std::optional<QString>()>;
    using Completion = std::function<void(const std::optional<QString>&)>;

    /// Destroying it lets the running job finish and drops the jobs not started yet.
    AutomationQueue() = default;
    AutomationQueue(const AutomationQueue&) = delete;
    AutomationQueue& operator=(const AutomationQueue&) = delete;

    /// The process-wide queue, created on first use.
    static AutomationQueue& shared();

    /// Queues `job` and returns at once. `completion`, when given, is called on the main thread
    /// with the job's result, unless `context` is gone by then; without one the result is
    /// dropped.
    void enqueue(Job job, QObject* context = nullptr, Completion completion = {});

    /// Queues a D-Bus method call on the session bus (see `callDBus`).
    void enqueueDBusCall(const QDBusMessage& call, int timeoutMs = 5000, QObject* context = nullptr,
                         Completion completion = {});

    /// True on this queue's worker thread, where blocking calls belong.
    bool isCurrentThread() const;

    /// A blocking D-Bus call on the session bus: the reply's first argument as text (empty when
    /// the reply carries none), or nothing when the peer is missing, fails or does not answer
    /// within `timeoutMs`. Call it from the queue's worker; on the main thread it refuses and
    /// gives nothing.
    static std::optional<QString> callDBus(const QDBusMessage& call, int timeoutMs);

    /// org.freedesktop.Notifications.Notify for a plain notification from Tessaly.
    static QDBusMessage notificationCall(const QString& summary, const QString& body);

private:
    SerialQueue m_queue{QStringLiteral("tessaly.automation"), QThread::NormalPriority};
};
