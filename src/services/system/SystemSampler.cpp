/*
 * Folds one round of readings into the caller's `next`, using `state` to turn running counters
 * into a load and into rates. A source that is unset or gives nothing mostly leaves the old figure
 * standing, while a missing battery reading clears the battery. Rounding comes last, so small
 * jitter does not show up as a changed figure.
 */
#include "SystemSampler.h"

#include <algorithm>
#include <cmath>

namespace SystemSampler {

double roundToHundredths(double value)
{
    return std::round(value * 100.0) / 100.0;
}

double roundToTenMegabytes(double value)
{
    // 1234000000 becomes 1230000000.
    return std::round(value / 1e7) * 1e7;
}

double roundRate(double bytesPerSecond)
{
    // Less than 1 KiB per second counts as silence; above that, 1536 rounds to 2048.
    if (bytesPerSecond < 1024.0)
        return 0;
    return std::round(bytesPerSecond / 1024.0) * 1024.0;
}

void sample(SystemStats& next, State& state, const Sources& sources, double now, bool wantGpu)
{
    if (const auto cpu = sources.cpu ? sources.cpu() : std::nullopt) {
        // The first reading only sets the baseline. Going from 100 busy of 1000 ticks to 150 of
        // 1200 gives 50 / 200 = 0.25.
        if (state.prevCPU && cpu->total > state.prevCPU->total) {
            // Unsigned ticks: a busy count that went backwards would wrap; treat it as idle.
            const double busy =
                cpu->busy >= state.prevCPU->busy ? double(cpu->busy - state.prevCPU->busy) : 0.0;
            const double raw =
                std::clamp(busy / double(cpu->total - state.prevCPU->total), 0.0, 1.0);
            next.cpu = raw;
            SystemStats::push(next.cpuHistory, raw);
        }
        state.prevCPU = cpu;
    }

    if (const auto memory = sources.memory ? sources.memory() : std::nullopt)
        next.memUsed = memory->used;

    if (const auto net = sources.net ? sources.net() : std::nullopt) {
        // Needs an earlier reading and a clock that has moved forward, which also rules out
        // dividing by zero.
        if (state.prevNetTime > 0 && now > state.prevNetTime) {
            quint64 in = 0;
            quint64 out = 0;
            for (auto it = net->constBegin(); it != net->constEnd(); ++it) {
                const auto previous = state.prevNet.constFind(it.key());
                // An interface that has just appeared has no baseline; counting its whole total
                // would show as a false burst.
                if (previous == state.prevNet.constEnd())
                    continue;
                // 32-bit arithmetic on purpose: a counter that wrapped still gives the small
                // difference.
                in += quint32(it->in - previous->in);
                // From 4294967290 to 10 the difference is 16.
                out += quint32(it->out - previous->out);
            }
            next.netIn = double(in) / (now - state.prevNetTime);
            next.netOut = double(out) / (now - state.prevNetTime);
        }
        state.prevNet = *net;
        state.prevNetTime = now;
    }

    if (wantGpu && sources.gpu) {
        const auto devices = sources.gpu();
        next.gpuRead = true;
        if (devices) {
            std::optional<double> largest;
            double memory = 0;
            for (const SystemReadings::GpuDevice& device : *devices) {
                // The busiest device sets the load, while memory is summed over the devices. If
                // none reports a load, the figure is cleared and the history gets 0.
                if (device.percent)
                    largest = std::max(largest.value_or(0.0), *device.percent / 100.0);
                memory += device.memory;
            }
            if (largest)
                next.gpu = std::clamp(*largest, 0.0, 1.0);
            else
                next.gpu.reset();
            next.gpuMemory = roundToTenMegabytes(memory);
            SystemStats::push(next.gpuHistory, next.gpu.value_or(0.0));
        }
    }

    if (now - state.lastSlowSample > slowInterval) {
        state.lastSlowSample = now;
        if (const auto disk = sources.disk ? sources.disk() : std::nullopt) {
            // Guards the division below; 25 available of 100 gives a used fraction of 0.75.
            if (disk->total >= 1) {
                next.diskUsedFraction = 1.0 - disk->available / disk->total;
                next.diskFree = disk->available;
            }
        }
        if (const auto battery = sources.battery ? sources.battery() : std::nullopt) {
            next.battery = battery->fraction;
            next.charging = battery->charging;
            next.batterySecondsLeft = battery->secondsLeft;
        } else {
            next.battery.reset();
        }
    }

    // Figures not read this time are already rounded, and rounding them again leaves them as they
    // are.
    next.cpu = roundToHundredths(next.cpu);
    next.memUsed = roundToTenMegabytes(next.memUsed);
    next.netIn = roundRate(next.netIn);
    next.netOut = roundRate(next.netOut);
    if (next.gpu)
        next.gpu = roundToHundredths(*next.gpu);

    // Pushed on every call, even without a network reading, in which case the last rate is
    // repeated.
    SystemStats::push(next.netInHistory, next.netIn);
    SystemStats::push(next.netOutHistory, next.netOut);
}

} // namespace SystemSampler
