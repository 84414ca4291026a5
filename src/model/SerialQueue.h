#pragma once

#include <QString>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

/// A named serial background queue: one worker thread running posted jobs one at a time, in the
/// order they were posted. Jobs hand their results back to the main thread themselves (queued
/// calls).
class SerialQueue final {
public:
    explicit SerialQueue(const QString& name, QThread::Priority priority = QThread::LowPriority);
    /// Lets the running job finish, drops the jobs not started yet and stops the worker.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void post(std::function<void()> job);
    /// Blocks until every job posted before has run (returns at once on the worker itself).
    void wait();
    bool isCurrentThread() const;

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::unique_ptr<QThread> m_thread;
};
