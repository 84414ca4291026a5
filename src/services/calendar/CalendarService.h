#pragma once

#include "CalendarAccess.h"
#include "CalendarEvent.h"
#include "CalendarStore.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>

/// The upcoming events for the calendar and agenda widgets: every occurrence that overlaps
/// now minus 30 minutes to local midnight `days` days ahead, earliest first, re-read whenever
/// the calendar files change. `days` only ever grows, so the most demanding widget wins. Files
/// are parsed on a worker thread; requests made while a read runs make one more read after it.
class CalendarService final : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit CalendarService(CalendarStore& store, Clock clock = {}, QObject* parent = nullptr);
    static CalendarService& shared();

    CalendarStore& store() { return m_store; }
    const QList<CalendarEvent>& events() const { return m_events; }
    CalendarAccess status() const { return m_status; }
    int days() const { return m_days; }
    /// Whether a read of the files is running.
    bool loading() const { return m_reading; }

    /// The user chose `root` in the folder chooser: remember it and read it.
    void requestAccess(const QString& root);
    /// `days` becomes the larger of itself and `days` clamped to 1..60; then reload.
    void start(int days);
    /// Reads the files again in the background (at once when there is no access).
    void reload();

    /// The window a reload lists: [now - 30 min, start of today + days).
    static QPair<QDateTime, QDateTime> window(const QDateTime& now, int days);

Q_SIGNALS:
    void eventsChanged();
    void statusChanged();
    /// A read finished and its events are published (whether or not they changed).
    void reloaded();

private:
    void readDone(quint64 generation, QList<CalendarEvent> events);
    void publish(QList<CalendarEvent> events);

    CalendarStore& m_store;
    Clock m_clock;
    QList<CalendarEvent> m_events;
    CalendarAccess m_status;
    bool m_observing = false;
    bool m_reading = false;
    bool m_again = false;
    quint64 m_generation = 0;
    int m_days = 3;
};
