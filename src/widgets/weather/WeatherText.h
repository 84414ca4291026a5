#pragma once

#include "ForecastCell.h"
#include "WeatherData.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

/// The texts and choices of the weather widget, as plain functions of the decoded forecast.
namespace WeatherText {

/// Narrower than this, the widget is compact: smaller temperature, no forecast row.
constexpr double compactBelow = 140;
/// Forecast days shown after today.
constexpr int forecastDays = 5;

/// Rounded half away from zero, then "°": 21.5 gives "22°", -0.5 gives "-1°".
QString degrees(double value);
/// "H:8°  L:3°" for the first forecast day; nothing without one.
std::optional<QString> highLow(const WeatherData& data);
/// Days 2 to 6 of the forecast (as many as there are), each with the locale's short weekday.
QList<ForecastCell> forecastRow(const WeatherData& data, const QLocale& locale = QLocale());
bool isCompact(double width);
/// The text a widget with no weather shows after a failure.
QString failure(const QString& city);
/// What restarts the loop when it changes: the city, "|", and "true" or "false".
QString identity(const QString& city, bool fahrenheit);

} // namespace WeatherText
