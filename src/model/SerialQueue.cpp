#include "SerialQueue.h"

#include <future>

SerialQueue::SerialQueue(const QString& name, QThread::Priority priority)
{
    m_thread.reset(QThread::create([this] { work(); }));
    m_thread->setObjectName(name);
    m_thread->start(priority);
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_thread->wait();
    // The worker's last touch of this queue was under the mutex; taking it once more orders our
    // teardown after it where a race detector can see it (QThread::wait synchronizes inside Qt,
    // out of its sight).
    std::lock_guard lock(m_mutex);
}

void SerialQueue::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SerialQueue::wait()
{
    if (isCurrentThread())
        return;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    post([done] { done->set_value(); });
    finished.wait();
}

bool SerialQueue::isCurrentThread() const { return QThread::currentThread() == m_thread.get(); }

void SerialQueue::work()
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
        job();
    }
}
