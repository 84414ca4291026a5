#pragma once

#include <QFile>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

// Guards a test against work that blocks on FIFOs. When the work has not finished by the
// deadline, the watchdog keeps opening the FIFOs for writing and closing them (a blocked open
// or read then ends with nothing) and remembers that it had to, so a test that would hang
// without the fix fails instead.
class FifoWatchdog final {
public:
    explicit FifoWatchdog(QStringList fifos,
                          std::chrono::milliseconds deadline = std::chrono::seconds(5))
        : m_fifos(std::move(fifos)), m_thread([this, deadline] { watch(deadline); })
    {
    }
    ~FifoWatchdog() { finish(); }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Ends the watch; true when the work finished without the watchdog's help.
    bool finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return !m_released;
    }

private:
    void watch(std::chrono::milliseconds deadline)
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, deadline, [this] { return m_done; }))
            return;
        m_released = true;
        while (!m_done) {
            for (const QString& fifo : m_fifos) {
                const int fd =
                    ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; });
        }
    }

    QStringList m_fifos;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_released = false;
    std::thread m_thread;
};
