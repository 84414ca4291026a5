#pragma once

#include <QPointF>

/// Counts consecutive presses as the toolkit does: a press within the double-click interval
/// and distance of the previous one continues the count.
class ClickCounter final {
public:
    ClickCounter(int intervalMs, double distance) : m_interval(intervalMs), m_distance(distance) {}
    /// `timeMs` from any monotonic millisecond clock (server time is fine; it wraps at 2^32).
    int press(quint32 timeMs, QPointF position);

private:
    int m_interval;
    double m_distance;
    int m_count = 0;
    quint32 m_lastTime = 0;
    QPointF m_lastPosition;
};
