#pragma once

#include <QDate>
#include <QList>
#include <QString>

/// Current conditions and the daily forecast for one place, as decoded from the forecast
/// service.
struct WeatherData final {
    /// One forecast day; `id` is the calendar day (local midnight) and identifies it in lists.
    struct Day final {
        QDate id;
        int code = 0;
        double hi = 0;
        double lo = 0;
        bool operator==(const Day&) const = default;
    };

    QString place;
    double temp = 0;
    double feels = 0;
    int code = 0;
    double wind = 0;
    double humidity = 0;
    bool isDay = false;
    QList<Day> days;

    bool operator==(const WeatherData&) const = default;
};
