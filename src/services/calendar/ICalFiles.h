#pragma once

#include "CalendarEvent.h"
#include "ReminderItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

/// Reading and writing iCalendar files in vdir layout (one folder per calendar under a root,
/// one .ics file per item). Plain functions; no watching. The parsing is done by the calendar
/// plugin, loaded with the first file there is to read or write; when it cannot load, nothing
/// is read and every write fails.
namespace ICalFiles {

/// Files larger than this are not read.
constexpr qint64 fileLimit = 4 * 1024 * 1024;

/// The calendar folders under `root`, by name.
QStringList calendarFolders(const QString& root);

/// Every occurrence that overlaps [from, to): recurrence rules, extra dates, exceptions and
/// moved instances applied; all-day events span whole local days. Sorted by start.
QList<CalendarEvent> events(const QString& root, const QDateTime& from, const QDateTime& to);

/// Tasks that are neither completed nor cancelled, unsorted.
QList<ReminderItem> openTasks(const QString& root);

/// Due date first (none = distant future), then title by plain text comparison.
void sortReminders(QList<ReminderItem>& items);

/// Marks the task completed in its file (status, completion time, percent, modification
/// stamps), keeping every other property; written atomically. A repeating task with an
/// occurrence left moves on to it instead (start and due advanced by its rule, which stays), so
/// the series goes on for every program sharing the files. False when the file or task is gone
/// or lies outside `root`.
bool complete(const QString& root, const ReminderItem& item, const QDateTime& now);

/// The text of one file, read as `events`, `openTasks` and `complete` read a file (unsorted; the
/// items' calendar and file are the names given). Nothing from `completedText` when the task is
/// not there.
QList<CalendarEvent> eventsIn(const QByteArray& data, const QString& calendar,
                              const QDateTime& from, const QDateTime& to);
QList<ReminderItem> openTasksIn(const QByteArray& data, const QString& calendar,
                                const QString& file);
std::optional<QByteArray> completedText(const QByteArray& data, const QString& uid,
                                        const QDateTime& now);

/// Writes a new task file into the list for new tasks: the first calendar folder that holds
/// tasks, else the first folder, else a new "tasks" folder.
bool add(const QString& root, const QString& title, const QDateTime& now);

} // namespace ICalFiles
