#pragma once

#include "ConfigValue.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

/// The countdown's arithmetic as plain functions.
namespace CountdownMath {

/// The configured "target" (seconds since 1970) when it is a finite number above 0, limited
/// to the years 1 ... 9999; otherwise midnight 30 days after today in `zone`.
QDateTime target(const ConfigMap& config, const QDateTime& now,
                 const QTimeZone& zone = QTimeZone::systemTimeZone());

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
