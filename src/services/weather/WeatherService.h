#pragma once

#include "GeoPlace.h"
#include "Net.h"
#include "WeatherData.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <functional>

/// Turns a typed city name into current conditions and a six-day forecast through the
/// geocoding and forecast services, behind the network gate. Answers are kept in memory:
/// places for good, forecasts for 20 minutes. All calls happen on the main thread, which
/// serialises them; two requests for the same uncached city both go out, the later answer wins.
class WeatherService final : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using Completion = std::function<void(NetResult<WeatherData>)>;
    using GeoCompletion = std::function<void(NetResult<GeoPlace>)>;

    static constexpr qint64 maxAgeSeconds = 1200;
    static constexpr int nameLimit = 100;

    /// `net` must outlive the service; `clock` defaults to the system time.
    explicit WeatherService(Net& net, Clock clock = {}, QObject* parent = nullptr);

    /// Calls `done` (on the main thread, unless `context` is gone) with the forecast or the
    /// failure. A city geocoding cannot find fails with a host-not-found transport error.
    void fetch(const QString& city, bool fahrenheit, QObject* context, Completion done);
    void geocode(const QString& city, QObject* context, GeoCompletion done);

    /// "paris|false": the lower-cased city and whether Fahrenheit was asked for.
    static QString cacheKey(const QString& city, bool fahrenheit);
    static QString symbol(int code, bool isDay);
    static QString text(int code);

private:
    struct CachedForecast {
        QDateTime fetched;
        WeatherData data;
    };

    QUrl forecastUrl(const GeoPlace& place, bool fahrenheit) const;

    Net& m_net;
    Clock m_clock;
    QHash<QString, CachedForecast> m_cache;
    QHash<QString, GeoPlace> m_geo;
};
