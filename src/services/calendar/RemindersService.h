#pragma once

#include "CalendarStore.h"
#include "ReminderItem.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>

/// The open tasks of the user's calendar files for the reminders widget, ordered by due date
/// (none last) then title; adds and completes tasks by rewriting their files. The files are
/// read and written on worker threads, one write at a time; results are published on the main
/// thread. Without access the last list stays and `authorized` turns
/// false.
class RemindersService final : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    /// The writes to the files; by default those of `ICalFiles`. Called on a worker thread.
    struct Writes {
        std::function<bool(const QString& root, const QString& title, const QDateTime& now)> add;
        std::function<bool(const QString& root, const ReminderItem& item, const QDateTime& now)>
            complete;
    };

    explicit RemindersService(CalendarStore& store, Clock clock = {}, QObject* parent = nullptr);
    static RemindersService& shared();

    void setWrites(Writes writes) { m_writes = std::move(writes); }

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
    void write(std::function<void()> job);

    CalendarStore& m_store;
    Clock m_clock;
    Writes m_writes;
    QList<ReminderItem> m_items;
    bool m_authorized = false;
    bool m_observing = false;
    quint64 m_generation = 0;
};
