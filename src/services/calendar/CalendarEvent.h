#pragma once

#include <QDateTime>
#include <QString>

/// One occurrence of an event from the calendar files: a recurring event gives one per
/// instance, each with the instance's own times.
struct CalendarEvent final {
    QString uid;
    /// The calendar's folder name under the root.
    QString calendar;
    QString title;
    QString location;
    QDateTime start;
    QDateTime end;
    bool allDay = false;

    bool operator==(const CalendarEvent&) const = default;
};
