/*
 * Runs posted jobs one after another on a low-priority thread. `post` and the destructor change
 * the queue and the stop flag under the mutex, then wake `work`, which sleeps until there is a job
 * or a stop.
 */
#include "WorkQueue.h"

#include <QThread>

WorkQueue::WorkQueue(const QString& name)
{
    m_thread.reset(QThread::create([this] { work(); }));
    m_thread->setObjectName(name);
    m_thread->start(QThread::LowPriority);
}

WorkQueue::~WorkQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_thread->wait();
}

void WorkQueue::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

WorkQueue& WorkQueue::directories()
{
    static WorkQueue queue(QStringLiteral("tessaly.dir"));
    return queue;
}

void WorkQueue::work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Called without the lock, so a job can itself call `post` and other threads are not held
        // up.
        job();
    }
}
