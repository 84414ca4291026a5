/*
 * Publishes the upcoming calendar events and refreshes them when the store reports a change.
 * Control runs in a loop: reload checks access, gives a worker its own copies of the root and time
 * window, and the parsed events come back as a queued call to readDone, which publishes them or
 * starts another read. One read runs at a time. Losing access publishes an empty list and makes
 * the running read's result stale.
 */
#include "CalendarService.h"

#include "ICalFiles.h"
#include "WorkerPool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

CalendarService::CalendarService(CalendarStore& store, Clock clock, QObject* parent)
    : QObject(parent), m_store(store),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      m_status(store.access())
{
}

CalendarService& CalendarService::shared()
{
    static CalendarService service(CalendarStore::shared());
    return service;
}

QPair<QDateTime, QDateTime> CalendarService::window(const QDateTime& now, int days)
{
    const QDateTime local = now.toLocalTime();
    // With days = 3, a call at 14:10 on 1 May gives 13:40 that day to 00:00 on 4 May, so today is
    // the first of the days.
    return {local.addSecs(-30 * 60), QDateTime(local.date().addDays(days), QTime(0, 0))};
}

void CalendarService::requestAccess(const QString& root)
{
    m_store.setRoot(root);
    reload();
}

void CalendarService::start(int days)
{
    // From the initial 3, start(7) gives 7, a later start(2) leaves it there, and start(100) gives
    // 60.
    m_days = std::max(m_days, std::clamp(days, 1, 60));
    if (!m_observing) {
        m_observing = true;
        // Connected once, or each start would add a reload per change.
        connect(&m_store, &CalendarStore::changed, this, &CalendarService::reload);
    }
    reload();
}

void CalendarService::reload()
{
    const CalendarAccess status = m_store.access();
    if (status != m_status) {
        m_status = status;
        Q_EMIT statusChanged();
    }
    if (status != CalendarAccess::fullAccess) {
        m_again = false;
        ++m_generation; // a read in flight is of a root no longer readable
        publish({});
        return;
    }
    if (m_reading) {
        m_again = true; // one more read when this one is done, however many ask
        return;
    }
    m_reading = true;
    const quint64 generation = ++m_generation;
    const auto [from, to] = window(m_clock(), m_days);
    const QString root = m_store.root();
    const QPointer<CalendarService> self(this);
    WorkerPool::shared().start([self, generation, root, from, to] {
        QList<CalendarEvent> events = ICalFiles::events(root, from, to);
        // Posted to the application object because the service may be gone by now; self is checked
        // once the call arrives.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, events = std::move(events)]() mutable {
                if (self)
                    self->readDone(generation, std::move(events));
            },
            Qt::QueuedConnection);
    });
}

void CalendarService::readDone(quint64 generation, QList<CalendarEvent> events)
{
    m_reading = false;
    if (m_again) {
        // Something changed while reading: only the newer read publishes.
        m_again = false;
        reload();
        return;
    }
    // The numbers differ here only when access was lost during the read, and the empty list
    // published then must stand.
    if (generation == m_generation)
        publish(std::move(events));
}

void CalendarService::publish(QList<CalendarEvent> events)
{
    if (events != m_events) {
        m_events = std::move(events);
        Q_EMIT eventsChanged();
    }
    Q_EMIT reloaded();
}
