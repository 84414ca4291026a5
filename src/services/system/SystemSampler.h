#pragma once

#include "SystemReadings.h"
#include "SystemStats.h"

#include <QList>

#include <functional>
#include <optional>

/// The arithmetic of one sample: ticks to load, counters to rates, rounding, histories. Plain
/// state and functions so tests can drive it sample by sample.
namespace SystemSampler {

struct State final {
    std::optional<SystemReadings::Cpu> prevCPU;
    SystemReadings::Net prevNet;
    double prevNetTime = 0;
    double lastSlowSample = 0;
};

/// What one sample reads; each source is asked only when the sample needs it. A source
/// giving nothing skips its step and leaves its fields as they were.
struct Sources final {
    std::function<std::optional<SystemReadings::Cpu>()> cpu;
    std::function<std::optional<SystemReadings::Memory>()> memory;
    std::function<std::optional<SystemReadings::Net>()> net;
    /// Asked only when graphics figures are wanted; absent when no device can be searched.
    std::function<std::optional<QList<SystemReadings::GpuDevice>>()> gpu;
    std::function<std::optional<SystemReadings::Disk>()> disk;
    std::function<std::optional<SystemReadings::Battery>()> battery;
};

/// Slow sources (disk, battery) are read when more than this many seconds have passed.
constexpr double slowInterval = 30.0;

/// Fills `next` from one reading of `sources` at `now` (seconds since 1970), then rounds it
/// and appends the network rates to their histories.
void sample(SystemStats& next, State& state, const Sources& sources, double now, bool wantGpu);

/// Half away from zero to two decimals.
double roundToHundredths(double value);
/// To the nearest multiple of 10,000,000 bytes.
double roundToTenMegabytes(double value);
/// 0 below 1024, else the nearest multiple of 1024.
double roundRate(double bytesPerSecond);

} // namespace SystemSampler
