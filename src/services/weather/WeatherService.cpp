/*
 * Answers a weather request for a city in up to two steps, first turning the name into a place and
 * then fetching the forecast for it. Each step has its own cache: forecasts are kept per city and
 * unit and expire by the clock, while places are kept per city with no age check. Cached answers
 * are delivered from the event loop and not inside the call, and only successful answers are
 * stored.
 */
#include "WeatherService.h"

#include "WeatherDecoding.h"

#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

WeatherService::WeatherService(Net& net, Clock clock, QObject* parent)
    : QObject(parent), m_net(net),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
}

// The unit is part of the key because the stored temperatures are already in it: "Paris" in
// Celsius is "paris|false".
QString WeatherService::cacheKey(const QString& city, bool fahrenheit)
{
    return city.toLower() + QLatin1Char('|') +
           (fahrenheit ? QLatin1String("true") : QLatin1String("false"));
}

QString WeatherService::symbol(int code, bool isDay)
{
    return WeatherDecoding::symbol(code, isDay);
}

QString WeatherService::text(int code)
{
    return WeatherDecoding::text(code);
}

QUrl WeatherService::forecastUrl(const GeoPlace& place, bool fahrenheit) const
{
    QUrlQuery query;
    // coordinate() never writes an exponent, so tiny values also reach the query as plain
    // decimals.
    query.addQueryItem(QStringLiteral("latitude"), WeatherDecoding::coordinate(place.latitude));
    query.addQueryItem(QStringLiteral("longitude"), WeatherDecoding::coordinate(place.longitude));
    // These names, and the daily ones below, must match the keys WeatherDecoding::forecast reads;
    // dropping one makes the whole decode fail.
    query.addQueryItem(QStringLiteral("current"),
                       QStringLiteral("temperature_2m,apparent_temperature,weather_code,"
                                      "wind_speed_10m,relative_humidity_2m,is_day"));
    query.addQueryItem(QStringLiteral("daily"),
                       QStringLiteral("weather_code,temperature_2m_max,temperature_2m_min"));
    query.addQueryItem(QStringLiteral("timezone"), QStringLiteral("auto"));
    query.addQueryItem(QStringLiteral("forecast_days"), QStringLiteral("6"));
    query.addQueryItem(QStringLiteral("temperature_unit"),
                       fahrenheit ? QStringLiteral("fahrenheit") : QStringLiteral("celsius"));
    return m_net.serviceUrl(m_net.endpoints().forecastHost(), QStringLiteral("/v1/forecast"),
                            query);
}

void WeatherService::fetch(const QString& city, bool fahrenheit, QObject* context, Completion done)
{
    const QString key = cacheKey(city, fahrenheit);
    const auto cached = m_cache.constFind(key);
    // The age is compared in milliseconds, and an entry exactly at the limit is fetched again.
    if (cached != m_cache.constEnd() && cached->fetched.msecsTo(m_clock()) < maxAgeSeconds * 1000) {
        // The guard turns null when the context is destroyed before the timer fires. hasContext
        // tells that apart from a caller that passed no context and still expects its answer.
        const QPointer<QObject> guard(context);
        QTimer::singleShot(0, this,
                           [guard, hasContext = context != nullptr, done, data = cached->data] {
                               if (!hasContext || guard)
                                   done(data);
                           });
        return;
    }

    const QPointer<WeatherService> self(this);
    geocode(city, context, [self, key, fahrenheit, context, done](NetResult<GeoPlace> place) {
        // The second request needs the service's members, so the chain ends here if the service is
        // gone.
        if (!self)
            return;
        if (!place)
            return done(place.error());
        const GeoPlace found = place.value();
        self->m_net.fetch(self->forecastUrl(found, fahrenheit), context,
                          [self, key, found, done](NetResult<QByteArray> body) {
                              if (!body)
                                  return done(body.error());
                              // The forecast carries the name found by geocoding, not the text the
                              // user typed.
                              const auto data = WeatherDecoding::forecast(body.value(), found.name);
                              if (!data)
                                  return done(NetError::decoding(QStringLiteral("forecast")));
                              // Stored only after a full decode, so a failure is retried on the
                              // next call. The caller gets the data even if the service has gone.
                              if (self)
                                  self->m_cache.insert(key, {self->m_clock(), *data});
                              done(*data);
                          });
    });
}

void WeatherService::geocode(const QString& city, QObject* context, GeoCompletion done)
{
    // No unit in this key, so switching between Celsius and Fahrenheit reuses the known place.
    const QString key = city.toLower();
    const auto known = m_geo.constFind(key);
    if (known != m_geo.constEnd()) {
        const QPointer<QObject> guard(context);
        QTimer::singleShot(0, this, [guard, hasContext = context != nullptr, done, place = *known] {
            if (!hasContext || guard)
                done(place);
        });
        return;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), city.left(nameLimit));
    // One result is enough, as the decoder returns only the first.
    query.addQueryItem(QStringLiteral("count"), QStringLiteral("1"));
    const QUrl url =
        m_net.serviceUrl(m_net.endpoints().geocodingHost(), QStringLiteral("/v1/search"), query);
    const QPointer<WeatherService> self(this);
    m_net.fetch(url, context, [self, key, done](NetResult<QByteArray> body) {
        if (!body)
            return done(body.error());
        const auto decoded = WeatherDecoding::geocoding(body.value());
        if (!decoded)
            return done(NetError::decoding(QStringLiteral("geocoding")));
        // A readable answer without a match is reported as host not found, which keeps an unknown
        // city apart from a decoding error.
        if (!*decoded)
            return done(NetError::transportError(NetError::Transport::hostNotFound));
        if (self)
            self->m_geo.insert(key, **decoded);
        done(**decoded);
    });
}
