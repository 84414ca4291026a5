/*
 * Runs a timer while there are holders and no pause, and on each tick has the sampler update
 * `m_next`, which is copied to `m_stats` and announced if the two differ. Holder counts and the
 * pause flag are changed first and then `update` brings the timer in line with them. NVIDIA
 * figures come from a separate process whose answer is stored for a later sample, so sampling does
 * not wait for it.
 */
#include "SystemMonitor.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>

#include <sys/resource.h>
#include <unistd.h>

SystemMonitor::SystemMonitor(SystemSources sources, QString nvidiaSmi, Clock clock, QObject* parent)
    : QObject(parent), m_sources(std::move(sources)), m_nvidiaSmi(std::move(nvidiaSmi)),
      m_clock(clock ? std::move(clock)
                    : Clock([] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }))
{
    // The total is read once, here, because the sampler updates only the used amount. `m_next`
    // starts as a copy so that it carries the total too.
    if (const auto memory = m_sources.memory())
        m_stats.memTotal = memory->total;
    m_next = m_stats;
}

SystemMonitor::~SystemMonitor()
{
    if (m_probe)
        m_probe->kill();
}

SystemMonitor& SystemMonitor::shared()
{
    static SystemMonitor monitor(SystemSources(),
                                 QStandardPaths::findExecutable(QStringLiteral("nvidia-smi")));
    return monitor;
}

void SystemMonitor::retain()
{
    ++m_refs;
    update();
}

void SystemMonitor::release()
{
    m_refs = std::max(0, m_refs - 1);
    update();
}

void SystemMonitor::retainGPU()
{
    // Counted before `retain`, so that a first sample taken there already includes graphics.
    ++m_gpuRefs;
    retain();
}

void SystemMonitor::releaseGPU()
{
    m_gpuRefs = std::max(0, m_gpuRefs - 1);
    release();
}

void SystemMonitor::setPaused(bool paused)
{
    m_paused = paused;
    update();
}

void SystemMonitor::update()
{
    if (m_refs > 0 && !m_paused) {
        // An existing timer means sampling is already on, so repeated calls change nothing. The
        // sample before the timer starts gives a new holder figures without waiting 3 s.
        if (!m_timer) {
            sample();
            m_timer = std::make_unique<QTimer>();
            m_timer->setTimerType(Qt::CoarseTimer);
            m_timer->setInterval(intervalMs);
            connect(m_timer.get(), &QTimer::timeout, this, &SystemMonitor::sample);
            m_timer->start();
        }
    } else if (m_timer) {
        m_timer.reset();
        // The first readings after a restart must not span the pause.
        m_state.prevCPU.reset();
        // With no stored counters, no interface matches at the next sample, so the rates read 0
        // there and real differences begin with the one after.
        m_state.prevNet.clear();
    }
}

std::optional<QList<SystemReadings::GpuDevice>> SystemMonitor::gpuDevices()
{
    auto devices = m_sources.drmDevices();
    if (m_nvidiaSmi.isEmpty())
        return devices;
    probeNvidia();
    // The probe answers asynchronously; a sample uses the latest answer.
    QList<SystemReadings::GpuDevice> all = devices.value_or(QList<SystemReadings::GpuDevice>());
    all += m_nvidiaDevices;
    return all;
}

void SystemMonitor::probeNvidia()
{
    // One probe at a time: the guarded pointer turns null once the finished process is deleted,
    // which allows the next.
    if (m_probe)
        return;
    auto* probe = new QProcess(this); // deleted when it finishes
    m_probe = probe;
    connect(probe, &QProcess::finished, this, [this, probe](int code, QProcess::ExitStatus status) {
        // A failed or killed probe empties the list, so old figures do not linger.
        m_nvidiaDevices =
            status == QProcess::NormalExit && code == 0
                ? SystemSources::parseNvidiaSmi(probe->readAllStandardOutput().left(65536))
                : QList<SystemReadings::GpuDevice>();
        probe->deleteLater();
    });
    connect(probe, &QProcess::errorOccurred, this, [probe](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            probe->deleteLater();
    });
    // A hung driver must not keep the probe forever.
    QTimer::singleShot(5000, probe, [probe] { probe->kill(); });
    probe->start(m_nvidiaSmi, {QStringLiteral("--query-gpu=utilization.gpu,memory.used"),
                               QStringLiteral("--format=csv,noheader,nounits")});
}

void SystemMonitor::sample()
{
    SystemSampler::Sources sources;
    sources.cpu = [this] { return m_sources.cpu(); };
    sources.memory = [this] { return m_sources.memory(); };
    sources.net = [this] { return m_sources.net(); };
    sources.gpu = [this] { return gpuDevices(); };
    sources.disk = [this] { return m_sources.disk(); };
    sources.battery = [this] { return m_sources.battery(); };
    SystemSampler::sample(m_next, m_state, sources, m_clock(), m_gpuRefs > 0);
    // `m_next` lives on between ticks, so figures this sample did not read keep their last value
    // in the comparison.
    if (m_next == m_stats)
        return;
    m_stats = m_next;
    Q_EMIT statsChanged(m_stats);
}

double SystemMonitor::footprint()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (rollup.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : rollup.read(64 * 1024).split('\n')) {
            if (!line.startsWith("Pss:"))
                continue;
            bool ok = false;
            // The kernel gives this value in kB: `Pss: 1234 kB` becomes 1234 * 1024 = 1263616
            // bytes.
            const double kibibytes = line.mid(4).trimmed().split(' ').value(0).toDouble(&ok);
            if (ok)
                return kibibytes * 1024.0;
        }
    }
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> parts = statm.read(4096).simplified().split(' ');
        bool ok = false;
        // The second field of statm is the resident size in pages, hence the multiplication by the
        // page size.
        const double pages = parts.value(1).toDouble(&ok);
        if (ok)
            return pages * double(::sysconf(_SC_PAGESIZE));
    }
    return 0;
}

double SystemMonitor::cpuTime()
{
    struct rusage usage {};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 +
           double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
}
