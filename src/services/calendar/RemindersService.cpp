/*
 * Keeps a sorted list of open tasks and passes additions and completions on to the calendar files.
 * Reads and writes are worker jobs holding copies of their inputs, and they report back through
 * queued calls on the application object. A write never edits m_items itself: it queues a reload,
 * and that read brings the change in. Reads may overlap and are told apart by m_generation, while
 * writes take turns on a mutex.
 */
#include "RemindersService.h"

#include "ICalFiles.h"
#include "WorkerPool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <mutex>

RemindersService::RemindersService(CalendarStore& store, Clock clock, QObject* parent)
    : QObject(parent), m_store(store),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_writes{&ICalFiles::add, &ICalFiles::complete},
      m_authorized(store.access() == CalendarAccess::fullAccess)
{
}

RemindersService& RemindersService::shared()
{
    static RemindersService service(CalendarStore::shared());
    return service;
}

void RemindersService::requestAccess(const QString& root)
{
    m_store.setRoot(root);
    reload();
}

void RemindersService::start()
{
    if (!m_observing) {
        m_observing = true;
        connect(&m_store, &CalendarStore::changed, this, &RemindersService::reload);
    }
    reload();
}

void RemindersService::reload()
{
    const bool authorized = m_store.access() == CalendarAccess::fullAccess;
    if (authorized != m_authorized) {
        m_authorized = authorized;
        Q_EMIT authorizedChanged();
    }
    if (!authorized)
        return;
    // Only the newest read publishes, so a slow older one cannot overwrite it.
    const quint64 generation = ++m_generation;
    const QPointer<RemindersService> self(this);
    const QString root = m_store.root();
    WorkerPool::shared().start([self, root, generation] {
        QList<ReminderItem> items = ICalFiles::openTasks(root);
        // Sorted before the comparison with m_items, which is order-sensitive, so an unchanged set
        // of tasks raises no signal.
        ICalFiles::sortReminders(items);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, items = std::move(items)] {
                // If reads 4 and 5 overlap and 5 arrives first, 4 finds m_generation at 5 and is
                // dropped. The test of self comes first because the other two go through it.
                if (!self || generation != self->m_generation || items == self->m_items)
                    return;
                self->m_items = items;
                Q_EMIT self->itemsChanged();
            },
            Qt::QueuedConnection);
    });
}

void RemindersService::complete(const ReminderItem& item)
{
    if (m_store.access() != CalendarAccess::fullAccess) {
        // Nothing is written without access; the reload only brings the authorized state up to
        // date.
        reload();
        return;
    }
    // The function, root and time are captured now, so a job that waits in the pool keeps the
    // moment of the request and ignores a later setWrites or change of root.
    write([complete = m_writes.complete, root = m_store.root(), item, now = m_clock()] {
        if (complete)
            complete(root, item, now);
    });
}

void RemindersService::add(const QString& title)
{
    if (m_store.access() != CalendarAccess::fullAccess) {
        reload();
        return;
    }
    write([add = m_writes.add, root = m_store.root(), title, now = m_clock()] {
        if (add)
            add(root, title, now);
    });
}

void RemindersService::write(std::function<void()> job)
{
    const QPointer<RemindersService> self(this);
    WorkerPool::shared().start([self, job = std::move(job)] {
        {
            // One write at a time: two completions of one file must not both read it before
            // either wrote it.
            static std::mutex writing;
            // The mutex is static and so shared by all instances; a waiting write holds its pool
            // thread until its turn.
            const std::lock_guard lock(writing);
            job();
        }
        // The read after a write shows the true state, whether or not it succeeded.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->reload();
            },
            Qt::QueuedConnection);
    });
}
