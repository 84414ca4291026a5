#include "CalendarService.h"

#include "ICalFiles.h"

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
    return {local.addSecs(-30 * 60), QDateTime(local.date().addDays(days), QTime(0, 0))};
}

void CalendarService::requestAccess(const QString& root)
{
    m_store.setRoot(root);
    reload();
}

void CalendarService::start(int days)
{
    m_days = std::max(m_days, std::clamp(days, 1, 60));
    if (!m_observing) {
        m_observing = true;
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
    QList<CalendarEvent> events;
    if (status == CalendarAccess::fullAccess) {
        const auto [from, to] = window(m_clock(), m_days);
        events = ICalFiles::events(m_store.root(), from, to);
    }
    if (events == m_events)
        return; // nothing to redraw
    m_events = events;
    Q_EMIT eventsChanged();
}
