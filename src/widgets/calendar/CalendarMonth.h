#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QStringList>

/// The month calendar's grid and texts as plain functions.
namespace CalendarMonth {

constexpr int gridDays = 42;

/// Whether the locale's week starts on Monday (the default of "mondayFirst").
bool mondayFirstByDefault(const QLocale& locale);
/// The first day of the month that holds `today`, moved by `monthOffset` months.
QDate shownMonth(const QDate& today, int monthOffset);
/// Six weeks of days from the week that holds `first`, the week starting on `firstWeekday`.
QList<QDate> grid(const QDate& first, Qt::DayOfWeek firstWeekday);
/// The very short stand-alone weekday names, the first weekday first.
QStringList weekdaySymbols(const QLocale& locale, Qt::DayOfWeek firstWeekday);
/// The month's full name and the year in plain digits, e.g. "February 2028".
QString header(const QDate& first, const QLocale& locale);

} // namespace CalendarMonth
