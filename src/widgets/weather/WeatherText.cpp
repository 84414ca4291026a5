/*
 * Turns a decoded forecast and the widget's settings into display strings, forecast cells and a
 * layout choice, keeping no state between calls.
 */
#include "WeatherText.h"

#include "WeatherDecoding.h"

#include <algorithm>
#include <cmath>

namespace WeatherText {

QString degrees(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("—°");
    // std::round rounds halves away from zero; -0 prints as 0.
    const double rounded = std::round(value);
    // Clamping keeps the integer cast defined for huge finite values; 3e20 becomes 1000000.
    const long long whole = static_cast<long long>(std::clamp(rounded, -1e6, 1e6));
    return QString::number(whole) + QStringLiteral("°");
}

std::optional<QString> highLow(const WeatherData& data)
{
    if (data.days.isEmpty())
        return std::nullopt;
    const WeatherData::Day& day = data.days.first();
    return QStringLiteral("H:") + degrees(day.hi) + QStringLiteral("  L:") + degrees(day.lo);
}

QList<ForecastCell> forecastRow(const WeatherData& data, const QLocale& locale)
{
    QList<ForecastCell> cells;
    // Index 0 is today, so seven days yield indices 1 to 5, and a single day yields an empty list.
    for (qsizetype i = 1; i < data.days.size() && cells.size() < forecastDays; ++i) {
        const WeatherData::Day& day = data.days.at(i);
        cells.append({locale.dayName(day.id.dayOfWeek(), QLocale::ShortFormat),
                      WeatherDecoding::symbol(day.code, true), degrees(day.hi), degrees(day.lo)});
    }
    return cells;
}

bool isCompact(double width)
{
    return width < compactBelow;
}

QString failure(const QString& city)
{
    return QStringLiteral("Couldn't load weather for ") + city;
}

QString identity(const QString& city, bool fahrenheit)
{
    // The flag's fixed word comes last, so two different pairs can't share an identity, even when
    // a city contains "|".
    return city + QLatin1Char('|') +
           (fahrenheit ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace WeatherText
