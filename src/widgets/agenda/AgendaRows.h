#pragma once

#include "CalendarEvent.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

/// What the agenda lists, as plain functions of the calendar service's events and a moment.
namespace AgendaRows {

constexpr int maximumRows = 30;

struct Row final {
    QString title;
    QString detail;
    QString calendar;
    bool operator==(const Row&) const = default;
};

/// Events that start before local midnight `days` days after today (whole days, so a day of
/// 23 or 25 hours counts as one), at most the first 30, in the service's order.
QList<CalendarEvent> upcoming(const QList<CalendarEvent>& events, const QDateTime& now, int days);
/// A time in the locale's short format, never with seconds (some locales' short format has them).
QString shortTime(const QTime& time, const QLocale& locale);
/// "Today", "Tomorrow", or the weekday's full name.
QString dayLabel(const QDate& day, const QDate& today, const QLocale& locale);
/// The line under the title: the day, then " · All day" or " · " start " – " end as short
/// times. An event that began before today and is still on is labelled "Today".
QString detail(const CalendarEvent& event, const QDateTime& now, const QLocale& locale);
/// The rows to draw.
QList<Row> rows(const QList<CalendarEvent>& events, const QDateTime& now, int days,
                const QLocale& locale);

/// A calendar's colour: the "color" file of its folder in the vdir layout ("#RRGGBB" or
/// "#RRGGBBAA"), else a colour picked steadily from its name.
QColor calendarColour(const QString& root, const QString& calendar);
QColor fallbackColour(const QString& calendar);

} // namespace AgendaRows
