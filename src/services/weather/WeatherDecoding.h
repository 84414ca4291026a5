#pragma once

#include "GeoPlace.h"
#include "WeatherData.h"

#include <QByteArray>
#include <QString>

#include <optional>

/// Plain functions behind the weather service: answer decoding, number formatting, the WMO
/// code table. No network, no state.
namespace WeatherDecoding {

/// The shortest decimal text that reads back as the same double, always with a digit after
/// the point and never in exponent form ("48.85341", "52.0").
QString coordinate(double value);

/// Decodes a forecast answer; `place` comes from geocoding. Absent on any missing key or wrong
/// type. Days are built only for indices present in all four daily arrays; a day whose date
/// does not read as "yyyy-MM-dd" is skipped.
std::optional<WeatherData> forecast(const QByteArray& body, const QString& place);

/// Decodes a geocoding answer. The outer optional is absent when the body does not decode; the
/// inner one when "results" is missing or empty.
std::optional<std::optional<GeoPlace>> geocoding(const QByteArray& body);

QString symbol(int code, bool isDay);
QString text(int code);

} // namespace WeatherDecoding
