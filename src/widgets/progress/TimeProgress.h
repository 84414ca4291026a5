#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

/// How far through the day, week, month and year a moment is, as plain functions.
namespace TimeProgress {

struct Row final {
    QString label;
    double fraction = 0;
    bool operator==(const Row&) const = default;
};

/// (moment − start) / (end − start) in local time, 0 ... 1; 0 for an empty interval.
double fraction(const QDateTime& moment, const QDateTime& start, const QDateTime& end);
/// "Today", "This week" (from the locale's first weekday), the month's full name, the year,
/// in the calendar of `zone`.
QList<Row> rows(const QDateTime& now, const QLocale& locale,
                const QTimeZone& zone = QTimeZone::systemTimeZone());
/// The fraction as a truncated whole percent followed by "%".
QString percentText(double fraction);

} // namespace TimeProgress
