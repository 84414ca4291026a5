#pragma once

#include "SystemReadings.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

/// Reads the machine's figures from the kernel's files under a root folder ("/" on the machine,
/// a fixture tree in tests): /proc/stat, /proc/meminfo, /proc/net/dev, the power-supply and
/// DRM classes in /sys, and the file system of `diskPath` through statvfs. Every reader gives
/// nothing when its source is missing or does not parse, so one broken source never affects
/// another.
class SystemSources final {
public:
    explicit SystemSources(QString root = QStringLiteral("/"),
                           QString diskPath = QStringLiteral("/"));

    const QString& root() const { return m_root; }

    std::optional<SystemReadings::Cpu> cpu() const;
    std::optional<SystemReadings::Memory> memory() const;
    std::optional<SystemReadings::Net> net() const;
    std::optional<SystemReadings::Disk> disk() const;
    /// Absent when no battery qualifies.
    std::optional<SystemReadings::Battery> battery() const;
    /// Absent when the DRM class cannot be listed at all.
    std::optional<QList<SystemReadings::GpuDevice>> drmDevices() const;

    // The parsers, for tests of truncated and odd files.
    static std::optional<SystemReadings::Cpu> parseStat(const QByteArray& text);
    static std::optional<SystemReadings::Memory> parseMeminfo(const QByteArray& text);
    static std::optional<SystemReadings::Net> parseNetDev(const QByteArray& text);
    /// Output of `nvidia-smi --query-gpu=utilization.gpu,memory.used
    /// --format=csv,noheader,nounits`.
    static QList<SystemReadings::GpuDevice> parseNvidiaSmi(const QByteArray& text);
    /// Physical links (en*, eth*, wl*, ww*) and tunnels (tun*, wg*, ppp*) count; loopback and
    /// virtual bridges and pairs (docker*, br-*, virbr*, veth*) do not.
    static bool isCountedInterface(const QString& name);

    /// The file `relative` under the root, at most `limit` bytes; empty when it cannot be read.
    QByteArray read(const QString& relative, qint64 limit = 1 << 20) const;

private:
    /// The estimate of the battery in `base` (a folder under the root) with its `status`.
    double secondsLeft(const QString& base, const QByteArray& status) const;

    QString m_root;
    QString m_diskPath;
};
