#pragma once

#include <QList>

#include <optional>

/// One published set of machine figures with short histories for sparklines. Equality
/// compares every field, histories element by element.
struct SystemStats final {
    static constexpr int historyLength = 30;

    double cpu = 0;
    double memUsed = 0;
    double memTotal = 0;
    double diskUsedFraction = 0;
    double diskFree = 0;
    std::optional<double> battery;
    bool charging = false;
    /// The battery's time-remaining estimate (see SystemReadings::Battery::secondsLeft).
    double batterySecondsLeft = -1;
    double netIn = 0;
    double netOut = 0;
    QList<double> cpuHistory = QList<double>(historyLength, 0.0);
    std::optional<double> gpu;
    /// Whether the graphics devices have been read at least once (so a missing `gpu` means
    /// none was found, not "not read yet").
    bool gpuRead = false;
    double gpuMemory = 0;
    QList<double> gpuHistory = QList<double>(historyLength, 0.0);
    QList<double> netInHistory = QList<double>(historyLength, 0.0);
    QList<double> netOutHistory = QList<double>(historyLength, 0.0);

    bool operator==(const SystemStats&) const = default;

    /// Drops the oldest entry and appends `value`, so a history keeps its length.
    static void push(QList<double>& history, double value)
    {
        if (!history.isEmpty())
            history.removeFirst();
        history.append(value);
    }
};
