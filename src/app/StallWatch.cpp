/*
 * Times how long queued calls wait for the main thread. A detached thread notes the wall and CPU
 * clocks, posts a call to the application object and sleeps until the main thread has run it; the
 * call reads the clocks again and adds the differences to the shared figures. One mutex guards the
 * figures and the handshake between the two threads. When the application is about to quit, the
 * main thread stops the loop and writes the report.
 */
#include "StallWatch.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <mutex>
#include <thread>

namespace {
// Set by the signal handler and consumed by the watchdog loop, so the handler itself touches
// neither the mutex nor the figures.
std::atomic<bool> resetAsked{false};

void askReset(int)
{
    resetAsked = true;
}

// The nanosecond part may be negative and still adds up: from 1 s 900,000,000 ns to 2 s
// 100,000,000 ns is 1000 - 800 = 200 ms.
double msBetween(const timespec& from, const timespec& to)
{
    return double(to.tv_sec - from.tv_sec) * 1e3 + double(to.tv_nsec - from.tv_nsec) / 1e6;
}

timespec now(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t;
}

/// The watchdog: one per process, alive until the process ends.
class Watchdog final {
public:
    Watchdog(QString path, pthread_t mainThread) : m_path(std::move(path))
    {
        if (pthread_getcpuclockid(mainThread, &m_mainCpu) != 0)
            m_mainCpu = CLOCK_THREAD_CPUTIME_ID; // read on the main thread only, see ping()
        // SIGUSR2 starts the figures afresh (a benchmark leaves the launch out).
        struct sigaction action {};
        action.sa_handler = askReset;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGUSR2, &action, nullptr);
        m_thread = std::thread([this] { run(); });
        m_thread.detach(); // ends at quit, or with the process
    }

private:
    void run()
    {
        // Wait for the application object; it is made after the program starts.
        QCoreApplication* app = nullptr;
        while (!(app = QCoreApplication::instance()))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A direct connection runs finish() within the emission of aboutToQuit, so the report is
        // written before the application goes on quitting.
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { finish(); },
                         Qt::DirectConnection);
        // At most one ping is under way at a time. The first is posted as soon as the application
        // object exists, so it also covers the launch up to the first turn of the event loop.
        while (!m_stop) {
            std::unique_lock lock(m_mutex);
            if (m_stop)
                break;
            m_handled = false;
            // The exchange reads and clears the flag in one step, so a signal that arrives just
            // afterwards is kept for the next round. A ping under way when the signal came is
            // dropped with the old figures.
            if (resetAsked.exchange(false))
                m_figures = {};
            const timespec wall = now(CLOCK_MONOTONIC);
            const timespec cpu = now(m_mainCpu);
            // The posted call takes this mutex on the main thread, so it must not be held while
            // the ping is on its way.
            lock.unlock();
            QMetaObject::invokeMethod(
                app,
                [this, wall, cpu] {
                    // Both clocks are read before the mutex is taken, so a wait for the lock does
                    // not count as part of the stall. This runs on the main thread, whose CPU
                    // clock is therefore the thread clock.
                    const timespec wallNow = now(CLOCK_MONOTONIC);
                    const timespec cpuNow = now(CLOCK_THREAD_CPUTIME_ID);
                    std::lock_guard guard(m_mutex);
                    StallWatch::add(m_figures,
                                    {msBetween(wall, wallNow), msBetween(cpu, cpuNow)});
                    m_handled = true;
                    m_wake.notify_all();
                },
                Qt::QueuedConnection);
            lock.lock();
            // The condition is checked before sleeping, so a ping that was handled before the lock
            // was taken again does not leave the thread waiting.
            m_wake.wait(lock, [this] { return m_handled || m_stop; });
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    /// Main thread, as the application quits: stops pinging and writes the report.
    void finish()
    {
        StallWatch::Figures figures;
        {
            std::lock_guard lock(m_mutex);
            // Set under the mutex, so the watchdog cannot check the condition, miss the
            // notification and then sleep on. The loop also reads it without the lock, hence the
            // atomic.
            m_stop = true;
            m_wake.notify_all();
            figures = m_figures;
        }
        // The file is written from the copy, after the mutex is released.
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(StallWatch::report(figures).toUtf8());
    }

    QString m_path;
    clockid_t m_mainCpu = CLOCK_THREAD_CPUTIME_ID;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_handled = false;
    std::atomic<bool> m_stop{false};
    StallWatch::Figures m_figures;
};
} // namespace

void StallWatch::add(Figures& figures, const Stall& stall)
{
    ++figures.pings;
    figures.longestWallMs = std::max(figures.longestWallMs, stall.wallMs);
    figures.longestCpuMs = std::max(figures.longestCpuMs, stall.cpuMs);
    // The comparison is strict and adds 0 or 1: a stall of exactly 16 ms is not counted.
    figures.overFrameWall += stall.wallMs > frameMs;
    figures.overFrameCpu += stall.cpuMs > frameMs;
    constexpr int kept = 5;
    // The list stays sorted by falling CPU time, so the new stall goes before the first smaller
    // one, and behind its equals. With 9, 7, 5, 3, 2 a stall of 6 lands at index 2 and the 2 drops
    // off; a stall of 1 would land at index 5 and is not kept.
    const auto at = std::find_if(figures.worst.begin(), figures.worst.end(),
                                 [&stall](const Stall& s) { return s.cpuMs < stall.cpuMs; });
    if (at - figures.worst.begin() < kept) {
        figures.worst.insert(at, stall);
        if (figures.worst.size() > kept)
            figures.worst.removeLast();
    }
}

QString StallWatch::report(const Figures& f)
{
    QString out = QStringLiteral("pings %1\nlongest_wall_ms %2\nlongest_cpu_ms %3\n"
                                 "over_16ms_wall %4\nover_16ms_cpu %5\nworst_cpu_ms")
                      .arg(f.pings)
                      .arg(f.longestWallMs, 0, 'f', 2)
                      .arg(f.longestCpuMs, 0, 'f', 2)
                      .arg(f.overFrameWall)
                      .arg(f.overFrameCpu);
    // Each pair is CPU time, then wall time, such as " 9.00/12.50"; without stalls the key stands
    // alone on its line.
    for (const Stall& s : f.worst)
        out += QStringLiteral(" %1/%2").arg(s.cpuMs, 0, 'f', 2).arg(s.wallMs, 0, 'f', 2);
    return out + QLatin1Char('\n');
}

void StallWatch::install(const QString& path, pthread_t mainThread)
{
    static std::once_flag once;
    // Later calls do nothing, even with another path or thread.
    std::call_once(once, [&] {
        // Lives as long as the process: the watchdog thread may still be waiting at exit.
        static Watchdog* watchdog = new Watchdog(path, mainThread);
        Q_UNUSED(watchdog);
    });
}

void StallWatch::installFromEnvironment()
{
    const QString path = qEnvironmentVariable("TESSALY_STALL_LOG");
    if (!path.isEmpty())
        install(path, pthread_self());
}
