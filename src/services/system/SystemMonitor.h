#pragma once

#include "SystemSampler.h"
#include "SystemSources.h"
#include "SystemStats.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <memory>

/// The one sampler of machine figures behind the stats, network, GPU and battery widgets. It
/// samples every 3 s only while a widget holds it and the desktop is not paused, reads disk
/// and battery at most every 30 s, graphics only while a GPU widget holds it, and publishes a
/// new `Stats` only when a rounded figure changed.
///
/// Wiring: the window manager calls `setPaused(true)` while the displays sleep, the session is
/// inactive or the screen is locked, and `setPaused(false)` when all of that ends.
class SystemMonitor final : public QObject {
    Q_OBJECT
public:
    using Stats = SystemStats;
    /// Seconds since 1970.
    using Clock = std::function<double()>;

    static constexpr int intervalMs = 3000;

    /// `nvidiaSmi` is the program to ask for NVIDIA figures, empty when there is none.
    explicit SystemMonitor(SystemSources sources, QString nvidiaSmi = {}, Clock clock = {},
                           QObject* parent = nullptr);
    ~SystemMonitor() override;
    /// The machine's monitor: "/" and nvidia-smi when installed.
    static SystemMonitor& shared();

    const Stats& stats() const { return m_stats; }
    int refs() const { return m_refs; }
    int gpuRefs() const { return m_gpuRefs; }
    bool paused() const { return m_paused; }
    bool isRunning() const { return m_timer != nullptr; }

    void retain();
    void release();
    void retainGPU();
    void releaseGPU();
    void setPaused(bool paused);
    /// Starts or stops sampling to match `refs` and `paused`.
    void update();
    /// One sample now; the timer calls this.
    void sample();

    /// This process's physical memory: proportional set size where the kernel gives it, else
    /// resident set; 0 when neither can be read.
    static double footprint();
    /// Processor seconds this process has used, user plus system.
    static double cpuTime();

Q_SIGNALS:
    void statsChanged(const SystemStats& stats);

private:
    std::optional<QList<SystemReadings::GpuDevice>> gpuDevices();
    void probeNvidia();

    SystemSources m_sources;
    QString m_nvidiaSmi;
    Clock m_clock;
    Stats m_stats;
    Stats m_next;
    std::unique_ptr<QTimer> m_timer;
    int m_refs = 0;
    bool m_paused = false;
    SystemSampler::State m_state;
    int m_gpuRefs = 0;
    QPointer<QProcess> m_probe;
    QList<SystemReadings::GpuDevice> m_nvidiaDevices;
};
