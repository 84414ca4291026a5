#pragma once

#include <QList>
#include <QString>

#include <optional>

/// A stopwatch with split laps. Times are seconds on any steady clock the caller reads.
class Stopwatch final {
public:
    bool isRunning() const { return m_startedAt.has_value(); }
    /// Time run before the current start plus, while running, the time since it.
    double elapsed(double now) const;
    /// Split times, newest first; the oldest is lap 1.
    const QList<double>& laps() const { return m_laps; }

    void start(double now);
    void stop(double now);
    /// Puts the total elapsed time (not the time since the last lap) in front of the laps.
    void lap(double now);
    /// Zero and no laps (the running state is left as it is).
    void reset();

    /// "MM:SS.hh" below an hour, "H:MM:SS.hh" from one; hundredths truncated.
    static QString text(double seconds);

    bool operator==(const Stopwatch&) const = default;

private:
    std::optional<double> m_startedAt;
    double m_accumulated = 0;
    QList<double> m_laps;
};
