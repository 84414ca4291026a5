/*
 * Decodes JSON answers for a forecast and a place search, formats coordinates, and maps weather
 * codes to symbol names and labels. The decoders check the type of each value they use before
 * building a result, and the small helpers report a wrong type as an absent optional, which the
 * decoders pass on as a failed decode. Symbols and labels both go through row(), so a changed code
 * range affects the two together.
 */
#include "WeatherDecoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>

namespace WeatherDecoding {

QString coordinate(double value)
{
    // Infinity and NaN have no decimal digits to write, so they fall back to zero.
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    // Fixed notation can be long: the largest double has 309 digits and the tiniest ones need over
    // 320 characters, so 400 is enough.
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return QStringLiteral("0.0");
    QString text = QString::fromLatin1(buffer, end - buffer);
    // The shortest form of 52.0 is "52", which gets its ".0" here.
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1String(".0");
    return text;
}

namespace {

std::optional<double> number(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<int> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // 3.0 passes and 3.5 does not. The range test must come before the cast, since converting a
    // double that does not fit an int is undefined.
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(d);
}

std::optional<QList<double>> numbers(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray())
        return std::nullopt;
    QList<double> out;
    for (const QJsonValue& element : value.toArray()) {
        // One wrong element, such as a null, refuses the whole array. Skipping it would shift the
        // later values onto the wrong days.
        if (!element.isDouble())
            return std::nullopt;
        out.append(element.toDouble());
    }
    return out;
}

} // namespace

std::optional<WeatherData> forecast(const QByteArray& body, const QString& place)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // A missing key reads as an undefined value, which is not an object, so this covers both
    // absence and a wrong type.
    if (!root.value(QLatin1String("current")).isObject() ||
        !root.value(QLatin1String("daily")).isObject())
        return std::nullopt;
    const QJsonObject current = root.value(QLatin1String("current")).toObject();
    const QJsonObject daily = root.value(QLatin1String("daily")).toObject();

    const auto temp = number(current, "temperature_2m");
    const auto feels = number(current, "apparent_temperature");
    const auto code = integer(current.value(QLatin1String("weather_code")));
    const auto wind = number(current, "wind_speed_10m");
    const auto humidity = number(current, "relative_humidity_2m");
    const auto isDay = integer(current.value(QLatin1String("is_day")));
    // These test presence and not value, so a temperature of 0 or a code of 0 is accepted.
    if (!temp || !feels || !code || !wind || !humidity || !isDay)
        return std::nullopt;

    const QJsonValue times = daily.value(QLatin1String("time"));
    const QJsonValue codesValue = daily.value(QLatin1String("weather_code"));
    const auto highs = numbers(daily, "temperature_2m_max");
    const auto lows = numbers(daily, "temperature_2m_min");
    if (!times.isArray() || !codesValue.isArray() || !highs || !lows)
        return std::nullopt;
    QStringList dates;
    // Only the type is checked here; a string that is no proper date costs just its own day
    // further down.
    for (const QJsonValue& t : times.toArray()) {
        if (!t.isString())
            return std::nullopt;
        dates.append(t.toString());
    }
    QList<int> codes;
    for (const QJsonValue& c : codesValue.toArray()) {
        const auto v = integer(c);
        if (!v)
            return std::nullopt;
        codes.append(*v);
    }

    WeatherData data;
    data.place = place;
    data.temp = *temp;
    data.feels = *feels;
    data.code = *code;
    data.wind = *wind;
    data.humidity = *humidity;
    // Only 1 means day; any other integer is taken as night.
    data.isDay = *isDay == 1;
    // The shortest array sets the count, which keeps each index below in range: lengths 6, 6, 5
    // and 6 give at most five days.
    const qsizetype count = std::min({dates.size(), codes.size(), highs->size(), lows->size()});
    for (qsizetype i = 0; i < count; ++i) {
        const QString& text = dates.at(i);
        // Exactly "yyyy-MM-dd": QDate alone would also take one-digit months and days.
        if (text.size() != 10)
            continue;
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // Ten characters are not enough: "2023-02-30" has the right shape but names no real day.
        if (!date.isValid())
            continue;
        // The order follows the fields of Day. High and low are both doubles, so swapping them
        // would still compile.
        data.days.append({date, codes.at(i), highs->at(i), lows->at(i)});
    }
    return data;
}

std::optional<std::optional<GeoPlace>> geocoding(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue results = root.value(QLatin1String("results"));
    // No results is a valid answer meaning that no place matched. The type is spelled out so that
    // the outer optional is present and the inner one empty; a plain nullopt would report a failed
    // decode.
    if (results.isUndefined() || results.isNull())
        return std::optional<GeoPlace>();
    if (!results.isArray())
        return std::nullopt;
    QList<GeoPlace> places;
    // Every entry is checked although only the first is returned, so one malformed entry fails the
    // whole answer.
    for (const QJsonValue& entry : results.toArray()) {
        if (!entry.isObject())
            return std::nullopt;
        const QJsonObject object = entry.toObject();
        const auto latitude = number(object, "latitude");
        const auto longitude = number(object, "longitude");
        const QJsonValue name = object.value(QLatin1String("name"));
        if (!latitude || !longitude || !name.isString())
            return std::nullopt;
        places.append({*latitude, *longitude, name.toString()});
    }
    if (places.isEmpty())
        return std::optional<GeoPlace>();
    return std::optional<GeoPlace>(places.first());
}

namespace {

// Groups the many numeric codes into the cases that symbol() and text() switch over.
enum class Row {
    clear,
    mostlyClear,
    partlyCloudy,
    overcast,
    fog,
    drizzle,
    rain,
    snow,
    showers,
    snowShowers,
    thunder,
    other
};

// The ranges leave gaps on purpose of the fallback: 63 is rain, while 60 and negative codes end as
// other.
Row row(int code)
{
    if (code == 0)
        return Row::clear;
    if (code == 1)
        return Row::mostlyClear;
    if (code == 2)
        return Row::partlyCloudy;
    if (code == 3)
        return Row::overcast;
    if (code == 45 || code == 48)
        return Row::fog;
    if (code >= 51 && code <= 57)
        return Row::drizzle;
    if (code >= 61 && code <= 67)
        return Row::rain;
    if (code >= 71 && code <= 77)
        return Row::snow;
    if (code >= 80 && code <= 82)
        return Row::showers;
    if (code == 85 || code == 86)
        return Row::snowShowers;
    if (code >= 95 && code <= 99)
        return Row::thunder;
    return Row::other;
}

} // namespace

// Only the clear, mostly clear and partly cloudy rows look at isDay; the rest use one symbol for
// day and night.
QString symbol(int code, bool isDay)
{
    switch (row(code)) {
    case Row::clear:
        return isDay ? QStringLiteral("sun.max.fill") : QStringLiteral("moon.stars.fill");
    case Row::mostlyClear:
    case Row::partlyCloudy:
        return isDay ? QStringLiteral("cloud.sun.fill") : QStringLiteral("cloud.moon.fill");
    case Row::overcast:
        return QStringLiteral("cloud.fill");
    case Row::fog:
        return QStringLiteral("cloud.fog.fill");
    case Row::drizzle:
        return QStringLiteral("cloud.drizzle.fill");
    case Row::rain:
    case Row::showers:
        return QStringLiteral("cloud.rain.fill");
    case Row::snow:
    case Row::snowShowers:
        return QStringLiteral("cloud.snow.fill");
    case Row::thunder:
        return QStringLiteral("cloud.bolt.rain.fill");
    case Row::other:
        // With no default label, compilers can warn when a new row is not handled. Unknown codes
        // leave the switch and get the plain cloud.
        break;
    }
    return QStringLiteral("cloud.fill");
}

// Finer than symbol(): codes 1 and 2 share a picture but have their own labels, as do rain and
// showers.
QString text(int code)
{
    switch (row(code)) {
    case Row::clear:
        return QStringLiteral("Clear");
    case Row::mostlyClear:
        return QStringLiteral("Mostly Clear");
    case Row::partlyCloudy:
        return QStringLiteral("Partly Cloudy");
    case Row::overcast:
        return QStringLiteral("Overcast");
    case Row::fog:
        return QStringLiteral("Fog");
    case Row::drizzle:
        return QStringLiteral("Drizzle");
    case Row::rain:
        return QStringLiteral("Rain");
    case Row::snow:
        return QStringLiteral("Snow");
    case Row::showers:
        return QStringLiteral("Showers");
    case Row::snowShowers:
        return QStringLiteral("Snow Showers");
    case Row::thunder:
        return QStringLiteral("Thunderstorm");
    case Row::other:
        break;
    }
    // An unknown code shows a dash, although its symbol is still a cloud.
    return QStringLiteral("—");
}

} // namespace WeatherDecoding
