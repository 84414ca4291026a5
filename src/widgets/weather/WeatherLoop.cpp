#include "WeatherLoop.h"

#include "WeatherText.h"

bool WeatherLoop::setIdentity(const QString& identity)
{
    if (identity == m_identity && m_token > 0)
        return false;
    m_identity = identity;
    m_data.reset();
    m_error.reset();
    m_lastStart.reset();
    m_inFlight = false;
    ++m_token; // an answer still on its way belongs to the old identity
    return true;
}

void WeatherLoop::restart()
{
    if (!m_inFlight)
        m_lastStart.reset();
}

bool WeatherLoop::due(const QDateTime& now) const
{
    if (m_inFlight)
        return false;
    return !m_lastStart || m_lastStart->secsTo(now) >= refreshSeconds ||
           now < *m_lastStart; // a clock set back does not stall the loop
}

quint64 WeatherLoop::begin(const QDateTime& now)
{
    m_lastStart = now;
    m_inFlight = true;
    return ++m_token;
}

bool WeatherLoop::finish(quint64 token, const NetResult<WeatherData>& result, const QString& city)
{
    if (token != m_token)
        return false;
    m_inFlight = false;
    if (result.ok()) {
        const bool changed = m_data != result.value() || m_error;
        m_data = result.value();
        m_error.reset();
        return changed;
    }
    // A failed refresh never replaces shown weather, and only the first failure is worded.
    if (m_data || m_error)
        return false;
    m_error = WeatherText::failure(city);
    return true;
}
