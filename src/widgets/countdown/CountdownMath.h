#pragma once

#include "ConfigValue.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

/// The countdown's arithmetic as plain functions.
namespace CountdownMath {

/// The configured "target" (seconds since 1970) when it is a finite number above 0, limited
/// to the years 1 ... 9999; otherwise local midnight 30 days after today.
QDateTime target(const ConfigMap& config, const QDateTime& now);

struct Remaining final {
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    /// The target has come (nothing is left).
    bool reached = false;
    bool operator==(const Remaining&) const = default;
};
/// Whole days, hours and minutes from `now` to `target`; reached when nothing is left.
Remaining remaining(const QDateTime& now, const QDateTime& target);
/// The target day with its full weekday, day, full month name and year, in the locale.
QString dateText(const QDateTime& target, const QLocale& locale);

} // namespace CountdownMath
