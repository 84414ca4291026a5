#pragma once

#include <QHash>
#include <QString>

#include <optional>

/// Raw figures as the machine's sources give them, before any arithmetic.
namespace SystemReadings {

/// Processor tick counters since boot.
struct Cpu final {
    quint64 busy = 0;
    quint64 total = 0;
    bool operator==(const Cpu&) const = default;
};

struct Memory final {
    double total = 0;
    double used = 0;
    bool operator==(const Memory&) const = default;
};

/// Byte counters of one interface, cut to 32 bits so they wrap as the sampler expects.
struct NetCounters final {
    quint32 in = 0;
    quint32 out = 0;
    bool operator==(const NetCounters&) const = default;
};
using Net = QHash<QString, NetCounters>;

struct Disk final {
    double total = 0;
    double available = 0;
    bool operator==(const Disk&) const = default;
};

struct Battery final {
    double fraction = 0;
    bool charging = false;
    /// The time-remaining estimate: seconds until empty while discharging, -2 on external
    /// power (not discharging), -1 while there is no estimate yet.
    double secondsLeft = -1;
    bool operator==(const Battery&) const = default;
};

/// One graphics device: utilisation 0..100 when it reports one, memory in use in bytes.
struct GpuDevice final {
    std::optional<double> percent;
    double memory = 0;
    bool operator==(const GpuDevice&) const = default;
};

} // namespace SystemReadings
