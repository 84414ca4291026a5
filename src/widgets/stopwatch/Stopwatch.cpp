/*
 * Keeps time as a saved sum plus an optional start moment, so nothing has to tick: stop() adds the
 * latest stretch to the sum and the next start() continues from it.
 */
#include "Stopwatch.h"

#include <cmath>

double Stopwatch::elapsed(double now) const
{
    return m_accumulated + (m_startedAt ? std::max(0.0, now - *m_startedAt) : 0.0);
}

void Stopwatch::start(double now)
{
    if (!m_startedAt)
        m_startedAt = now;
}

void Stopwatch::stop(double now)
{
    if (!m_startedAt)
        return;
    // A reading earlier than the start adds nothing, so the sum cannot shrink.
    m_accumulated += std::max(0.0, now - *m_startedAt);
    m_startedAt.reset();
}

void Stopwatch::lap(double now)
{
    m_laps.prepend(elapsed(now));
}

void Stopwatch::reset()
{
    m_accumulated = 0;
    m_laps.clear();
}

QString Stopwatch::text(double seconds)
{
    // A hair above the product keeps 3599.99 × 100 from flooring to 359998.
    const qint64 hundredths =
        std::isfinite(seconds) ? qint64(std::floor(std::max(0.0, seconds) * 100 + 1e-6)) : 0;
    // 3661.5 seconds are 366150 hundredths, so s is 3661, h is 1 and the text is 1:01:01.50.
    const qint64 s = hundredths / 100;
    const qint64 h = s / 3600;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (h == 0)
        return two((s / 60) % 60) + QLatin1Char(':') + two(s % 60) + QLatin1Char('.') +
               two(hundredths % 100);
    return QString::number(h) + QLatin1Char(':') + two((s / 60) % 60) + QLatin1Char(':') +
           two(s % 60) + QLatin1Char('.') + two(hundredths % 100);
}
