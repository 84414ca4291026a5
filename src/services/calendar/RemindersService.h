#pragma once

#include "CalendarStore.h"
#include "ReminderItem.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>

/// The open tasks of the user's calendar files for the reminders widget, ordered by due date
/// (none last) then title; adds and completes tasks by rewriting their files. The files are
/// read on a worker thread; results are published on the main thread. Without access the last
/// list stays and `authorized` turns false.
class RemindersService final : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit RemindersService(CalendarStore& store, Clock clock = {}, QObject* parent = nullptr);
    static RemindersService& shared();

    const QList<ReminderItem>& items() const { return m_items; }
    bool authorized() const { return m_authorized; }

    void requestAccess(const QString& root);
    void start();
    void reload();
    /// A write failure is dropped; the reload that follows shows the true state.
    void complete(const ReminderItem& item);
    void add(const QString& title);

Q_SIGNALS:
    void itemsChanged();
    void authorizedChanged();

private:
    CalendarStore& m_store;
    Clock m_clock;
    QList<ReminderItem> m_items;
    bool m_authorized = false;
    bool m_observing = false;
    quint64 m_generation = 0;
};
