/*
 * Runs work on one thread by posting it to an object living there, whose event loop keeps the
 * order.
 */
#include "SaveQueue.h"

#include <QMetaObject>

SaveQueue::SaveQueue() : m_worker(new QObject)
{
    m_thread.setObjectName(QStringLiteral("tessaly.save"));
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
}

SaveQueue::~SaveQueue()
{
    // Drains the queue before quitting, or pending writes could be lost.
    wait();
    m_thread.quit();
    m_thread.wait();
}

void SaveQueue::enqueue(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_worker, std::move(work), Qt::QueuedConnection);
}

void SaveQueue::wait()
{
    // Blocking on our own thread would deadlock.
    if (QThread::currentThread() == &m_thread)
        return;
    QMetaObject::invokeMethod(m_worker, [] {}, Qt::BlockingQueuedConnection);
}
