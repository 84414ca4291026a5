#pragma once

#include "ReminderItem.h"

#include <QColor>
#include <QLocale>
#include <QString>

/// How the reminders widget shows a task: its list's colour and its due date.
namespace ReminderRows {

/// The system blue, for lists without a colour of their own.
QColor defaultColour();
/// The colour of the task's list: the "color" file of its calendar folder (as calendar sync
/// tools keep it, "#RRGGBB" or "#RRGGBBAA"), else the system blue.
QColor listColour(const ReminderItem& item);
/// Month, day, hour and minute of the local time in the locale's short forms, without the year.
QString dueText(const QDateTime& due, const QLocale& locale = QLocale());
/// The task's due as dueText shows it; a due day without a time shows as the date alone.
QString dueText(const ReminderItem& item, const QLocale& locale = QLocale());
/// Whether the task is past due at `now`: a due day only once that local day has ended.
bool isOverdue(const ReminderItem& item, const QDateTime& now);
/// Trimmed of white space; empty means nothing is added.
QString draftTitle(const QString& typed);

} // namespace ReminderRows
