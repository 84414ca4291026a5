#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

/// One open task (VTODO) from the calendar files.
struct ReminderItem final {
    QString uid;
    QString title;
    /// Absent when the task has no due date; a due day without a time is its local midnight.
    std::optional<QDateTime> due;
    /// The due is a day (VALUE=DATE) rather than a moment.
    bool dueIsDate = false;
    QString calendar;
    /// The .ics file holding the task.
    QString file;

    bool operator==(const ReminderItem&) const = default;
};
