/*
 * Extends or restarts a press count from the time and distance since the last press.
 */
#include "ClickCounter.h"

#include <QLineF>

int ClickCounter::press(quint32 timeMs, QPointF position)
{
    // From 4294967290 to 4, elapsed is 10.
    const quint32 elapsed = timeMs - m_lastTime; // unsigned: correct across wrap-around
    const bool continues = m_count > 0 && elapsed <= quint32(m_interval)
        && QLineF(position, m_lastPosition).length() <= m_distance;
    m_count = continues ? m_count + 1 : 1;
    m_lastTime = timeMs;
    m_lastPosition = position;
    return m_count;
}
