#pragma once

#include "CalendarEvent.h"
#include "ReminderItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtPlugin>

#include <optional>

/// The iCalendar parser and writer (libical), built as a plugin of its own so that a program
/// with no calendar file to read maps no libical. It works on the text of one file; finding,
/// reading and writing files stays with the caller. Text larger than ICalFiles::fileLimit is
/// not parsed.
class ICalCodec {
public:
    virtual ~ICalCodec() = default;
    /// As ICalFiles::eventsIn, ICalFiles::openTasksIn and ICalFiles::completedText.
    virtual QList<CalendarEvent> eventsIn(const QByteArray& data, const QString& calendar,
                                          const QDateTime& from, const QDateTime& to) = 0;
    virtual QList<ReminderItem> openTasksIn(const QByteArray& data, const QString& calendar,
                                            const QString& file) = 0;
    virtual std::optional<QByteArray> completedText(const QByteArray& data, const QString& uid,
                                                    const QDateTime& now) = 0;
    /// Whether the text holds at least one task (VTODO).
    virtual bool holdsTasks(const QByteArray& data) = 0;
    /// A calendar holding one new open task titled `title`, stamped `now`.
    virtual std::optional<QByteArray> newTaskText(const QString& uid, const QString& title,
                                                  const QDateTime& now) = 0;
};

#define TessalyICalCodec_iid "io.tessaly.ICalCodec/1"
Q_DECLARE_INTERFACE(ICalCodec, TessalyICalCodec_iid)
