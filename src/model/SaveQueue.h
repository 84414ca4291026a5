#pragma once

#include <QThread>

#include <functional>

/// One worker thread ("tessaly.save") that runs document writes in the order they are queued.
class SaveQueue final {
public:
    SaveQueue();
    ~SaveQueue();
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    void enqueue(std::function<void()> work);
    /// Blocks until everything queued before has run.
    void wait();

private:
    QThread m_thread;
    QObject* m_worker; // lives on m_thread; deleted when the thread finishes
};
