#pragma once

#include <QString>

/// A geocoding answer: where a typed city name is.
struct GeoPlace final {
    double latitude = 0;
    double longitude = 0;
    QString name;
    bool operator==(const GeoPlace&) const = default;
};
