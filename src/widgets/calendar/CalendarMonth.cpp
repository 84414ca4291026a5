/*
 * Works out what a month page shows from a date, an offset and a locale; grid() and header() both
 * start from the first day that shownMonth() gives.
 */
#include "CalendarMonth.h"

namespace CalendarMonth {

bool mondayFirstByDefault(const QLocale& locale)
{
    return locale.firstDayOfWeek() == Qt::Monday;
}

QDate shownMonth(const QDate& today, int monthOffset)
{
    return QDate(today.year(), today.month(), 1).addMonths(monthOffset);
}

QList<QDate> grid(const QDate& first, Qt::DayOfWeek firstWeekday)
{
    // Steps back 0 to 6 days: a first on Sunday (7) with weeks from Monday (1) gives 6.
    const int back = (first.dayOfWeek() - int(firstWeekday) + 7) % 7;
    const QDate start = first.addDays(-back);
    QList<QDate> days;
    days.reserve(gridDays);
    for (int i = 0; i < gridDays; ++i)
        days.append(start.addDays(i));
    return days;
}

QStringList weekdaySymbols(const QLocale& locale, Qt::DayOfWeek firstWeekday)
{
    QStringList names;
    for (int i = 0; i < 7; ++i) {
        // Qt numbers Monday 1 to Sunday 7: starting on Sunday, i = 0 gives 7 and i = 1 wraps to 1.
        const int day = (int(firstWeekday) - 1 + i) % 7 + 1;
        names.append(locale.standaloneDayName(day, QLocale::NarrowFormat));
    }
    return names;
}

QString header(const QDate& first, const QLocale& locale)
{
    return locale.standaloneMonthName(first.month(), QLocale::LongFormat) + QLatin1Char(' ') +
           QString::number(first.year());
}

} // namespace CalendarMonth
