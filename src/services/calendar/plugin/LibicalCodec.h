#pragma once

#include "ICalCodec.h"

#include <QObject>

/// The calendar plugin's entry: iCalendar text read and written with libical. Recurrence rules
/// are expanded within bounds (occurrences per event, steps per rule and per file), so a hostile
/// or huge rule costs a bounded time.
class LibicalCodec final : public QObject, public ICalCodec {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TessalyICalCodec_iid)
    Q_INTERFACES(ICalCodec)
public:
    LibicalCodec();

    QList<CalendarEvent> eventsIn(const QByteArray& data, const QString& calendar,
                                  const QDateTime& from, const QDateTime& to) override;
    QList<ReminderItem> openTasksIn(const QByteArray& data, const QString& calendar,
                                    const QString& file) override;
    std::optional<QByteArray> completedText(const QByteArray& data, const QString& uid,
                                            const QDateTime& now) override;
    bool holdsTasks(const QByteArray& data) override;
    std::optional<QByteArray> newTaskText(const QString& uid, const QString& title,
                                          const QDateTime& now) override;
};
