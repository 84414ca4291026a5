/*
 * Runs a one-shot timer, aimed anew after each tick, while the count of holders is above zero and
 * the clock is not paused. Changes to either condition go through reevaluate(), which creates or
 * drops the timer.
 */
#include "Ticker.h"

Ticker::Ticker(QObject* parent) : QObject(parent), m_now(QDateTime::currentDateTime()) {}

Ticker& Ticker::shared()
{
    static Ticker ticker;
    return ticker;
}

void Ticker::retain()
{
    ++m_refs;
    reevaluate();
}

void Ticker::release()
{
    m_refs = std::max(0, m_refs - 1);
    reevaluate();
}

void Ticker::setPaused(bool paused)
{
    const bool resuming = m_paused && !paused;
    m_paused = paused;
    // The time went stale during the pause, so listeners get the current one without waiting for a
    // tick.
    if (resuming) {
        m_now = QDateTime::currentDateTime();
        Q_EMIT nowChanged(m_now);
    }
    reevaluate();
}

void Ticker::reevaluate()
{
    if (m_refs > 0 && !m_paused) {
        if (!m_timer) {
            m_timer = std::make_unique<QTimer>();
            m_timer->setSingleShot(true);
            m_timer->setTimerType(Qt::PreciseTimer);
            connect(m_timer.get(), &QTimer::timeout, this, &Ticker::fire);
            scheduleNext();
        }
    } else {
        m_timer.reset();
    }
}

int Ticker::msToNextWholeSecond(qint64 epochMs)
{
    // For 12345 the remainder is 345 and the wait 655; for -200 it becomes 800 and the wait is
    // 200.
    const qint64 into = epochMs % 1000;
    return int(1000 - (into < 0 ? into + 1000 : into));
}

void Ticker::scheduleNext()
{
    m_timer->start(msToNextWholeSecond(QDateTime::currentMSecsSinceEpoch()));
}

void Ticker::fire()
{
    m_now = QDateTime::currentDateTime();
    Q_EMIT nowChanged(m_now);
    // A listener may have dropped the timer through release() or setPaused().
    if (m_timer)
        scheduleNext();
}
