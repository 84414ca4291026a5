/*
 * Measures how far a moment lies between the starts of the current and the next day, week, month
 * and year in one zone. rows finds the boundaries, fraction turns them into 0 to 1, and
 * percentText formats that.
 */
#include "TimeProgress.h"

#include <QCoreApplication>

#include <cmath>

namespace TimeProgress {

double fraction(const QDateTime& moment, const QDateTime& start, const QDateTime& end)
{
    const qint64 length = start.msecsTo(end);
    if (length <= 0)
        return 0;
    return std::clamp(double(start.msecsTo(moment)) / double(length), 0.0, 1.0);
}

QList<Row> rows(const QDateTime& now, const QLocale& locale, const QTimeZone& zone)
{
    const QDate today = now.toTimeZone(zone).date();
    // Whole local days, so a day of 23 or 25 hours still runs from 0 to 100 %.
    const QDateTime dayStart = today.startOfDay(zone);
    const QDateTime dayEnd = today.addDays(1).startOfDay(zone);
    // Qt numbers Monday 1 to Sunday 7. On a Wednesday with weeks starting on Sunday this is (3 - 7
    // + 7) % 7 = 3 days back; adding 7 keeps the remainder from going negative.
    const int back = (today.dayOfWeek() - int(locale.firstDayOfWeek()) + 7) % 7;
    const QDate weekFirst = today.addDays(-back);
    const QDate monthFirst(today.year(), today.month(), 1);
    const QDate yearFirst(today.year(), 1, 1);
    return {
        {QCoreApplication::translate("TimeProgress", "Today"), fraction(now, dayStart, dayEnd)},
        {QCoreApplication::translate("TimeProgress", "This week"),
         fraction(now, weekFirst.startOfDay(zone), weekFirst.addDays(7).startOfDay(zone))},
        {locale.standaloneMonthName(today.month(), QLocale::LongFormat),
         fraction(now, monthFirst.startOfDay(zone), monthFirst.addMonths(1).startOfDay(zone))},
        {QString::number(today.year()),
         fraction(now, yearFirst.startOfDay(zone), yearFirst.addYears(1).startOfDay(zone))},
    };
}

QString percentText(double f)
{
    // The small addend makes up for binary rounding: 0.29 * 100 comes out just under 29 and would
    // show as 28%. 0.999 still shows 99%.
    return QString::number(int(std::floor(std::clamp(f, 0.0, 1.0) * 100 + 1e-9))) +
           QLatin1Char('%');
}

} // namespace TimeProgress
