#pragma once

#include <QList>
#include <QString>

#include <pthread.h>

/// Measures how long the main thread stays away from its event loop, for the benchmarks. A
/// watchdog thread posts a ping to the application object every few milliseconds and waits
/// for it to be handled; the wait is a stall, counted in wall time and in the main thread's
/// own CPU time over the same span (what the thread itself spent, apart from waiting for the
/// scheduler). The figures are written to a file when the application quits; SIGUSR2 starts
/// them afresh. Nothing of this runs unless installed (TESSALY_STALL_LOG names the file).
class StallWatch final {
public:
    struct Stall final {
        double wallMs = 0;
        double cpuMs = 0;
        bool operator==(const Stall&) const = default;
    };
    struct Figures final {
        int pings = 0;
        double longestWallMs = 0;
        double longestCpuMs = 0;
        /// Stalls over one frame (16 ms) of wall time, and of CPU time.
        int overFrameWall = 0;
        int overFrameCpu = 0;
        /// The longest stalls by CPU time, longest first.
        QList<Stall> worst;
        bool operator==(const Figures&) const = default;
    };

    static constexpr double frameMs = 16;

    /// Adds one measured stall to `figures`.
    static void add(Figures& figures, const Stall& stall);
    /// The figures as the report file holds them ("key value" lines).
    static QString report(const Figures& figures);

    /// Watches `mainThread` from now on, pinging the application object once it exists, and
    /// writes the report to `path` when it quits. Once per process.
    static void install(const QString& path, pthread_t mainThread);
    /// Installs it when TESSALY_STALL_LOG is set (call on the main thread).
    static void installFromEnvironment();
};
