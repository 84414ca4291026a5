#include "LibicalCodec.h"

#include "ICalFiles.h"

#include <QHash>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <memory>

using ICalFiles::fileLimit;

namespace {

// Bounds for rules that would otherwise run for a very long time (minutely rules, years back).
// A rule with COUNT is walked from its start, so the step bound must reach a long series'
// present: 100,000 steps are 270 years of a daily rule. A step costs a few microseconds, so one
// file's rules share a budget: a file of many such rules costs no more than two long series.
constexpr int occurrenceLimit = 5000;
constexpr int ruleStepLimit = 100000;
constexpr int fileStepLimit = 2 * ruleStepLimit;

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

void prepareLibical()
{
    static const bool prepared = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    Q_UNUSED(prepared);
}

Component parseText(const QByteArray& data)
{
    prepareLibical();
    if (data.size() > fileLimit || data.isEmpty())
        return {};
    // The parser reads up to the first NUL; the QByteArray keeps one after the end.
    return Component(icalparser_parse_string(data.constData()));
}

/// The components of `kind` in a parsed file, whether the file holds a calendar or a bare one.
QList<icalcomponent*> components(icalcomponent* root, icalcomponent_kind kind)
{
    QList<icalcomponent*> out;
    if (!root)
        return out;
    if (icalcomponent_isa(root) == kind) {
        out.append(root);
        return out;
    }
    for (icalcomponent* c = icalcomponent_get_first_component(root, kind); c;
         c = icalcomponent_get_next_component(root, kind))
        out.append(c);
    return out;
}

QByteArray tzidOf(icalproperty* property)
{
    if (!property)
        return {};
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    return tzid ? QByteArray(tzid) : QByteArray();
}

/// How a time value of one property is to be read.
struct TimeBase {
    QByteArray tzid;
};

icaltimezone* builtinZone(const QByteArray& tzid)
{
    if (tzid.isEmpty())
        return nullptr;
    if (icaltimezone* zone = icaltimezone_get_builtin_timezone(tzid.constData()))
        return zone;
    return icaltimezone_get_builtin_timezone_from_tzid(tzid.constData());
}

QDateTime fromSeconds(time_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), QTimeZone::utc());
}

QDateTime convert(const icaltimetype& t, const TimeBase& base)
{
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return {};
    const QDate date(t.year, t.month, t.day);
    if (!date.isValid())
        return {};
    if (t.is_date)
        return QDateTime(date, QTime(0, 0));
    const QTime time(t.hour, t.minute, std::min(t.second, 59));
    if (!time.isValid())
        return {};
    if (icaltime_is_utc(t))
        return QDateTime(date, time, QTimeZone::utc());
    if (t.zone)
        return fromSeconds(icaltime_as_timet_with_zone(t, t.zone));
    if (!base.tzid.isEmpty()) {
        const QTimeZone zone(base.tzid);
        if (zone.isValid())
            return QDateTime(date, time, zone);
        if (icaltimezone* builtin = builtinZone(base.tzid))
            return fromSeconds(icaltime_as_timet_with_zone(t, builtin));
    }
    // Floating time, or a zone nobody knows: the user's local time.
    return QDateTime(date, time);
}

/// `moment` as a wall-clock value in the frame of `like` (same zone, same date-ness).
icaltimetype toFrameOf(const QDateTime& moment, const icaltimetype& like, const TimeBase& base)
{
    QDateTime wall;
    if (icaltime_is_utc(like)) {
        wall = moment.toUTC();
    } else if (like.zone) {
        icaltimetype out = icaltime_from_timet_with_zone(
            time_t(moment.toSecsSinceEpoch()), like.is_date, const_cast<icaltimezone*>(like.zone));
        out.zone = like.zone;
        return out;
    } else if (!base.tzid.isEmpty() && QTimeZone(base.tzid).isValid()) {
        wall = moment.toTimeZone(QTimeZone(base.tzid));
    } else {
        wall = moment.toLocalTime();
    }
    icaltimetype out = icaltime_null_time();
    out.year = wall.date().year();
    out.month = wall.date().month();
    out.day = wall.date().day();
    out.is_date = like.is_date;
    if (!like.is_date) {
        out.hour = wall.time().hour();
        out.minute = wall.time().minute();
        out.second = wall.time().second();
    }
    out.zone = like.zone;
    return out;
}

QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

bool isCancelled(icalcomponent* component)
{
    return icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED;
}

/// Start and end times of an event component, as the user's calendar shows them.
struct Span {
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    int days = 1;
    qint64 seconds = 0;
};

std::optional<Span> spanOf(icalcomponent* event, icaltimetype& dtstart, TimeBase& base)
{
    icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    dtstart = icalcomponent_get_dtstart(event);
    base.tzid = tzidOf(startProperty);
    Span span;
    span.start = convert(dtstart, base);
    if (!span.start.isValid())
        return std::nullopt;
    span.allDay = dtstart.is_date;
    const icaltimetype dtend = icalcomponent_get_dtend(event);
    icalproperty* endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
    const TimeBase endBase{endProperty ? tzidOf(endProperty) : base.tzid};
    QDateTime end = convert(dtend, endBase);
    if (span.allDay) {
        const qint64 days = end.isValid() ? span.start.date().daysTo(end.date()) : 1;
        span.days = int(std::clamp<qint64>(days, 1, 3660));
        span.end = QDateTime(span.start.date().addDays(span.days), QTime(0, 0));
    } else {
        span.seconds = end.isValid() ? std::max<qint64>(0, span.start.secsTo(end)) : 0;
        span.end = span.start.addSecs(span.seconds);
    }
    return span;
}

bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& from,
              const QDateTime& to)
{
    if (start >= to)
        return false;
    // A moment-long event counts when it happens inside the window.
    return end > from || (end == start && start >= from);
}

template <std::size_t N> int listed(const short (&values)[N])
{
    int n = 0;
    while (n < int(N) && values[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

/// Whether each BYSETPOS of a rule can pick an instance. A position beyond the most instances
/// one period can hold matches nothing, and libical searches for it for seconds.
bool setPositionsReachable(const icalrecurrencetype& rule)
{
    // Days in one period, and how often one weekday can occur in it.
    qint64 days = 1;
    qint64 perWeekday = 1;
    if (rule.freq == ICAL_YEARLY_RECURRENCE) {
        days = 366;
        perWeekday = 53;
    } else if (rule.freq == ICAL_MONTHLY_RECURRENCE) {
        days = 31;
        perWeekday = 5;
    } else if (rule.freq == ICAL_WEEKLY_RECURRENCE) {
        days = 7;
    }
    // Every instance falls on a listed weekday when weekdays are listed.
    if (const int weekdays = listed(rule.by_day); weekdays > 0)
        days = std::min(days, weekdays * perWeekday);
    const qint64 most = days * std::max(1, listed(rule.by_hour)) *
                        std::max(1, listed(rule.by_minute)) * std::max(1, listed(rule.by_second));
    for (int i = 0; i < listed(rule.by_set_pos); ++i) {
        if (std::abs(qint64(rule.by_set_pos[i])) > most)
            return false;
    }
    return true;
}

/// Every start of a recurring (or single) event that begins before `to` and may overlap `from`
/// (and a few before it). Each rule step is taken from `steps`, the file's budget.
QList<QDateTime> startsOf(icalcomponent* event, const icaltimetype& dtstart, const TimeBase& base,
                          const Span& span, const QDateTime& from, const QDateTime& to, int& steps)
{
    QList<QDateTime> starts;
    bool hasRule = false;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        hasRule = true;
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.freq == ICAL_NO_RECURRENCE || !setPositionsReachable(rule))
            continue;
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, dtstart);
        if (!iterator)
            continue;
        // Skip the years before the window where the rule allows it. A rule with COUNT needs
        // every earlier instance counted, so it is walked from its start and only the
        // instances that can reach the window are kept.
        const QDateTime earliest = from.addSecs(-span.seconds).addDays(-span.days - 2);
        const icaltimetype earliestInFrame = toFrameOf(earliest, dtstart, base);
        const bool walked = rule.count > 0 && span.start < earliest;
        if (rule.count == 0 && span.start < earliest)
            icalrecur_iterator_set_start(iterator, earliestInFrame);
        for (int step = 0; step < ruleStepLimit && steps > 0 && starts.size() < occurrenceLimit;
             ++step, --steps) {
            icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                break;
            next.zone = dtstart.zone;
            next.is_date = dtstart.is_date;
            // Instances days before the window are only counted, compared in the rule's own
            // frame: converting each one would cost more than the step.
            if (walked && icaltime_compare(next, earliestInFrame) < 0)
                continue;
            const QDateTime start = convert(next, base);
            if (!start.isValid() || start >= to)
                break;
            if (start >= earliest)
                starts.append(start);
        }
        icalrecur_iterator_free(iterator);
    }
    if (!hasRule)
        starts.append(span.start);
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        const icaltimetype when =
            icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time;
        const QDateTime start = convert(when, TimeBase{tzidOf(p)});
        if (start.isValid() && start < to)
            starts.append(start);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

bool excluded(const QDateTime& start, icalcomponent* event)
{
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype exdate = icalproperty_get_exdate(p);
        const QDateTime when = convert(exdate, TimeBase{tzidOf(p)});
        if (!when.isValid())
            continue;
        if (exdate.is_date ? when.date() == start.toLocalTime().date() : when == start)
            return true;
    }
    return false;
}

CalendarEvent makeEvent(icalcomponent* event, const QString& calendar, const QDateTime& start,
                        const QDateTime& end, bool allDay)
{
    CalendarEvent out;
    out.uid = text(icalcomponent_get_uid(event));
    out.calendar = calendar;
    out.title = text(icalcomponent_get_summary(event));
    out.location = text(icalcomponent_get_location(event));
    out.start = start;
    out.end = end;
    out.allDay = allDay;
    return out;
}

void collectEvents(icalcomponent* root, const QString& calendar, const QDateTime& from,
                   const QDateTime& to, QList<CalendarEvent>& out)
{
    const QList<icalcomponent*> all = components(root, ICAL_VEVENT_COMPONENT);
    int steps = fileStepLimit;
    // Moved or cancelled instances, by their event and the instance they replace.
    QHash<QString, QList<QPair<QDateTime, icalcomponent*>>> overrides;
    QSet<QString> masters;
    for (icalcomponent* event : all) {
        const QString uid = text(icalcomponent_get_uid(event));
        icalproperty* rid = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        if (rid) {
            const QDateTime replaced =
                convert(icalproperty_get_recurrenceid(rid), TimeBase{tzidOf(rid)});
            overrides[uid].append({replaced, event});
        } else {
            masters.insert(uid);
        }
    }

    for (icalcomponent* event : all) {
        const QString uid = text(icalcomponent_get_uid(event));
        const bool isOverride =
            icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        icaltimetype dtstart = icaltime_null_time();
        TimeBase base;
        const std::optional<Span> span = spanOf(event, dtstart, base);
        if (!span || isCancelled(event))
            continue;
        if (isOverride) {
            // An instance that stands in for one of its event's occurrences.
            if (overlaps(span->start, span->end, from, to))
                out.append(makeEvent(event, calendar, span->start, span->end, span->allDay));
            continue;
        }
        const auto& moved = overrides.value(uid);
        int produced = 0;
        for (const QDateTime& start : startsOf(event, dtstart, base, *span, from, to, steps)) {
            if (excluded(start, event))
                continue;
            const bool replaced = std::any_of(
                moved.begin(), moved.end(), [&](const auto& pair) { return pair.first == start; });
            if (replaced)
                continue;
            const QDateTime end = span->allDay
                                      ? QDateTime(start.date().addDays(span->days), QTime(0, 0))
                                      : start.addSecs(span->seconds);
            if (!overlaps(start, end, from, to))
                continue;
            out.append(makeEvent(event, calendar, start, end, span->allDay));
            if (++produced >= occurrenceLimit)
                break;
        }
    }
}

icaltimetype utcTime(const QDateTime& moment)
{
    return icaltime_from_timet_with_zone(time_t(moment.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

void replaceProperty(icalcomponent* component, icalproperty_kind kind, icalproperty* property)
{
    while (icalproperty* old = icalcomponent_get_first_property(component, kind)) {
        icalcomponent_remove_property(component, old);
        icalproperty_free(old);
    }
    icalcomponent_add_property(component, property);
}

std::optional<QByteArray> serialised(icalcomponent* root)
{
    char* text = icalcomponent_as_ical_string_r(root);
    if (!text)
        return std::nullopt;
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

void removeProperties(icalcomponent* component, icalproperty_kind kind)
{
    while (icalproperty* old = icalcomponent_get_first_property(component, kind)) {
        icalcomponent_remove_property(component, old);
        icalproperty_free(old);
    }
}

/// Seconds between two wall-clock readings, zones left aside (a daily 9:00 stays 9:00 across a
/// change to summer time).
qint64 wallSeconds(icaltimetype t)
{
    t.zone = nullptr;
    t.is_date = 0;
    return qint64(icaltime_as_timet(t));
}

icaltimetype shiftedWall(icaltimetype t, qint64 seconds)
{
    if (t.is_date)
        icaltime_adjust(&t, int(seconds / 86400), 0, 0, 0);
    else
        icaltime_adjust(&t, 0, 0, 0, int(seconds));
    return t;
}

/// Moves a repeating task on to its next occurrence: the occurrence the user completed is
/// done, the series goes on. The rule is read from the start (or, for tasks without one, the
/// due date); both move by the same wall-clock step. A rule with COUNT is shortened by the
/// occurrences passed, since its count runs from the start that moves. False when the series
/// has no occurrence left (the task is then completed as a whole).
bool advanceRecurring(icalcomponent* todo)
{
    // Only the first rule: more than one is deprecated and nothing writes it any more.
    icalproperty* ruleProperty = icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY);
    if (!ruleProperty)
        return false;
    icalrecurrencetype rule = icalproperty_get_rrule(ruleProperty);
    if (rule.freq == ICAL_NO_RECURRENCE || !setPositionsReachable(rule))
        return false;
    icalproperty* startProperty = icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY);
    icalproperty* dueProperty = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
    icalproperty* anchorProperty = startProperty ? startProperty : dueProperty;
    if (!anchorProperty)
        return false;
    icaltimetype anchor =
        startProperty ? icalproperty_get_dtstart(startProperty) : icalproperty_get_due(dueProperty);
    if (icaltime_is_null_time(anchor) || !icaltime_is_valid_time(anchor))
        return false;
    // Zoned times come back as wall clock (the TZID parameter stays on the property), UTC ones
    // as UTC: the rule steps through either as the clock on the wall reads.
    const TimeBase base{tzidOf(anchorProperty)};

    icalrecur_iterator* iterator = icalrecur_iterator_new(rule, anchor);
    if (!iterator)
        return false;
    icaltimetype next = icaltime_null_time();
    int passed = 0;
    for (int step = 0; step < ruleStepLimit; ++step) {
        icaltimetype candidate = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(candidate))
            break;
        candidate.zone = anchor.zone;
        candidate.is_date = anchor.is_date;
        if (icaltime_compare(candidate, anchor) <= 0 || excluded(convert(candidate, base), todo)) {
            ++passed;
            continue;
        }
        next = candidate;
        break;
    }
    icalrecur_iterator_free(iterator);
    if (icaltime_is_null_time(next))
        return false;
    if (rule.count > 0) {
        rule.count = std::max(1, rule.count - std::max(1, passed));
        icalproperty_set_rrule(ruleProperty, rule);
    }
    const qint64 step = wallSeconds(next) - wallSeconds(anchor);
    if (startProperty)
        icalproperty_set_dtstart(startProperty,
                                 shiftedWall(icalproperty_get_dtstart(startProperty), step));
    if (dueProperty)
        icalproperty_set_due(dueProperty, shiftedWall(icalproperty_get_due(dueProperty), step));
    return true;
}

void collectOpenTasks(icalcomponent* root, const QString& calendar, const QString& file,
                      QList<ReminderItem>& out)
{
    for (icalcomponent* todo : components(root, ICAL_VTODO_COMPONENT)) {
        if (icalcomponent_get_first_property(todo, ICAL_RECURRENCEID_PROPERTY))
            continue;
        const icalproperty_status status = icalcomponent_get_status(todo);
        if (status == ICAL_STATUS_COMPLETED || status == ICAL_STATUS_CANCELLED ||
            icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY))
            continue;
        ReminderItem item;
        item.uid = text(icalcomponent_get_uid(todo));
        item.title = text(icalcomponent_get_summary(todo));
        item.calendar = calendar;
        item.file = file;
        if (icalproperty* due = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY)) {
            const icaltimetype value = icalproperty_get_due(due);
            const QDateTime when = convert(value, TimeBase{tzidOf(due)});
            if (when.isValid()) {
                item.due = when;
                item.dueIsDate = value.is_date;
            }
        }
        out.append(item);
    }
}

/// Completes the task `uid` in a parsed file (see `complete`); false when it is not there.
bool completeIn(icalcomponent* root, const QString& uid, const QDateTime& now)
{
    for (icalcomponent* todo : components(root, ICAL_VTODO_COMPONENT)) {
        if (text(icalcomponent_get_uid(todo)) != uid ||
            icalcomponent_get_first_property(todo, ICAL_RECURRENCEID_PROPERTY))
            continue;
        const icaltimetype stamp = utcTime(now);
        if (advanceRecurring(todo)) {
            // The next occurrence is open and not begun.
            icalcomponent_set_status(todo, ICAL_STATUS_NEEDSACTION);
            removeProperties(todo, ICAL_COMPLETED_PROPERTY);
            removeProperties(todo, ICAL_PERCENTCOMPLETE_PROPERTY);
            if (icalproperty* sequence =
                    icalcomponent_get_first_property(todo, ICAL_SEQUENCE_PROPERTY))
                icalproperty_set_sequence(sequence, icalproperty_get_sequence(sequence) + 1);
        } else {
            icalcomponent_set_status(todo, ICAL_STATUS_COMPLETED);
            replaceProperty(todo, ICAL_COMPLETED_PROPERTY, icalproperty_new_completed(stamp));
            replaceProperty(todo, ICAL_PERCENTCOMPLETE_PROPERTY,
                            icalproperty_new_percentcomplete(100));
        }
        replaceProperty(todo, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(stamp));
        replaceProperty(todo, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(stamp));
        return true;
    }
    return false;
}

} // namespace

LibicalCodec::LibicalCodec() = default;

QList<CalendarEvent> LibicalCodec::eventsIn(const QByteArray& data, const QString& calendar,
                                            const QDateTime& from, const QDateTime& to)
{
    QList<CalendarEvent> out;
    const Component parsed = parseText(data);
    collectEvents(parsed.get(), calendar, from, to, out);
    return out;
}

QList<ReminderItem> LibicalCodec::openTasksIn(const QByteArray& data, const QString& calendar,
                                              const QString& file)
{
    QList<ReminderItem> out;
    const Component parsed = parseText(data);
    collectOpenTasks(parsed.get(), calendar, file, out);
    return out;
}

std::optional<QByteArray> LibicalCodec::completedText(const QByteArray& data, const QString& uid,
                                                      const QDateTime& now)
{
    const Component parsed = parseText(data);
    if (!completeIn(parsed.get(), uid, now))
        return std::nullopt;
    return serialised(parsed.get());
}

bool LibicalCodec::holdsTasks(const QByteArray& data)
{
    const Component parsed = parseText(data);
    return !components(parsed.get(), ICAL_VTODO_COMPONENT).isEmpty();
}

std::optional<QByteArray> LibicalCodec::newTaskText(const QString& uid, const QString& title,
                                                    const QDateTime& now)
{
    prepareLibical();
    const icaltimetype stamp = utcTime(now);
    QString cleanTitle = title;
    cleanTitle.remove(QChar(0));
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Tessaly//Tessaly//EN"));
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(todo, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(todo, icalproperty_new_created(stamp));
    icalcomponent_add_property(todo, icalproperty_new_lastmodified(stamp));
    icalcomponent_add_property(todo, icalproperty_new_summary(cleanTitle.toUtf8().constData()));
    icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    icalcomponent_add_component(calendar.get(), todo); // owned by the calendar
    return serialised(calendar.get());
}
