#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

/// The clock's texts and hand angles, as plain functions of a moment, a time zone and a locale.
namespace ClockFormat {

/// Whether the locale writes times on a 24-hour clock: its short time format has no AM/PM
/// marker.
bool prefers24h(const QLocale& locale);

/// The zone of an identifier such as "Asia/Tokyo"; empty or unknown gives the system's zone.
/// Zones are looked up once per identifier and then reused.
QTimeZone zone(const QString& identifier);

/// The locale's separator between hours and minutes (":" in most, "." in some).
QString timeSeparator(const QLocale& locale);

/// The time digits: "21:05" / "21:05:07" on a 24-hour clock, "9:05" / "9:05:07" on a
/// 12-hour one, never with an AM/PM marker.
QString timeText(const QDateTime& moment, const QTimeZone& zone, bool use24h, bool seconds,
                 const QLocale& locale);
/// The AM/PM marker of the moment in the zone, in the locale's words.
QString marker(const QDateTime& moment, const QTimeZone& zone, const QLocale& locale);

/// A date format without its year: "dddd, MMMM d, yyyy" gives "dddd, MMMM d"; the separators
/// and literal words that only belonged to the year go with it.
QString withoutYear(const QString& format);
/// Weekday, day and month in the locale's order, e.g. "Tuesday, December 15".
QString dateLine(const QDateTime& moment, const QTimeZone& zone, const QLocale& locale);

/// The same with abbreviated weekday and month names, e.g. "Tue, Dec 15", for narrow faces.
QString shortDateLine(const QDateTime& moment, const QTimeZone& zone, const QLocale& locale);

/// The digits of a time text only (the stacked face).
QString digitsOnly(const QString& text);
/// The groups of the flip face: the time text split at its separators.
QStringList flipGroups(const QString& text);

/// Whole minutes since 1970: the minute-resolution face redraws when this changes.
qint64 minuteKey(const QDateTime& moment);

/// Hand positions as fractions of a full turn, read in the zone. Without seconds the hands
/// stand where the whole minute puts them.
struct Hands final {
    double hour = 0;
    double minute = 0;
    double second = 0;
    bool operator==(const Hands&) const = default;
};
Hands hands(const QDateTime& moment, const QTimeZone& zone, bool seconds);

} // namespace ClockFormat
