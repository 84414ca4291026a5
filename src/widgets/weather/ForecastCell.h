#pragma once

#include <QString>

/// One day of the weather widget's forecast row, as drawn.
struct ForecastCell final {
    QString weekday;
    QString symbol;
    QString high;
    QString low;
    bool operator==(const ForecastCell&) const = default;
};
