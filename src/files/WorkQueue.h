#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

/// A named serial background queue: one worker thread running posted jobs in order.
/// Results go back to the main thread by the jobs themselves (queued calls).
class WorkQueue final {
public:
    explicit WorkQueue(const QString& name);
    /// Finishes the running job, drops the rest and stops the worker.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    void post(std::function<void()> job);

    /// "tessaly.dir": folder listings and watch descriptors.
    static WorkQueue& directories();

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::unique_ptr<QThread> m_thread;
};
