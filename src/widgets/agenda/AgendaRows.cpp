/*
 * Turns calendar events into the texts and colours the agenda draws. `rows` filters with
 * `upcoming` and builds each second line with `detail`, which in turn uses `dayLabel` and
 * `shortTime`. The current moment and the locale are passed in, so these texts do not depend on a
 * clock read here.
 */
#include "AgendaRows.h"

#include "RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace AgendaRows {

QList<CalendarEvent> upcoming(const QList<CalendarEvent>& events, const QDateTime& now, int days)
{
    // Today counts as the first day: on 10 March, 3 days end at 13 March 00:00, which covers the
    // 10th to the 12th. With 0 or less only events that began before today are left.
    const QDateTime end = now.date().addDays(std::max(0, days)).startOfDay();
    QList<CalendarEvent> out;
    for (const CalendarEvent& e : events) {
        // Counts the events kept, not those looked at. A late event is skipped rather than ending
        // the loop, so the list need not be sorted by start.
        if (out.size() >= maximumRows)
            break;
        if (e.start < end)
            out.append(e);
    }
    return out;
}

QString shortTime(const QTime& time, const QLocale& locale)
{
    static const QRegularExpression seconds(QStringLiteral("[:.,]s{1,2}"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Removes the seconds together with the separator before them: "HH:mm:ss" becomes "HH:mm", and
    // "h:mm:ss AP" becomes "h:mm AP".
    format.remove(seconds);
    return locale.toString(time, format);
}

QString dayLabel(const QDate& day, const QDate& today, const QLocale& locale)
{
    if (day <= today)
        return QCoreApplication::translate("AgendaRows", "Today");
    if (day == today.addDays(1))
        return QCoreApplication::translate("AgendaRows", "Tomorrow");
    return locale.dayName(day.dayOfWeek(), QLocale::LongFormat);
}

QString detail(const CalendarEvent& event, const QDateTime& now, const QLocale& locale)
{
    // Converted before the date is taken, since the day can differ: 23:30 UTC is 00:30 the next
    // day at UTC+1.
    const QDateTime start = event.start.toLocalTime();
    const QString day = dayLabel(start.date(), now.toLocalTime().date(), locale);
    if (event.allDay)
        return day + QStringLiteral(" · ") + QCoreApplication::translate("AgendaRows", "All day");
    return day + QStringLiteral(" · ") + shortTime(start.time(), locale) + QStringLiteral(" – ") +
           shortTime(event.end.toLocalTime().time(), locale);
}

QList<Row> rows(const QList<CalendarEvent>& events, const QDateTime& now, int days,
                const QLocale& locale)
{
    QList<Row> out;
    for (const CalendarEvent& e : upcoming(events, now, days)) {
        // A blank title becomes "Event"; in others, line breaks and runs of spaces shrink to one
        // space, so "Team\n  sync" is drawn as "Team sync".
        const QString title = e.title.trimmed().isEmpty()
                                  ? QCoreApplication::translate("AgendaRows", "Event")
                                  : e.title.simplified();
        out.append({title, detail(e, now, locale), e.calendar});
    }
    return out;
}

QColor calendarColour(const QString& root, const QString& calendar)
{
    // A name with a slash is not a single folder name, so it goes straight to the fallback, as
    // does an empty root or name.
    if (!root.isEmpty() && !calendar.isEmpty() && !calendar.contains(QLatin1Char('/'))) {
        const auto bytes =
            RegularFile::read(QDir(root).filePath(calendar + QStringLiteral("/color")), 64);
        if (bytes) {
            // The alpha digits are accepted but dropped, because `QColor` reads eight digits as
            // alpha first: "#FF9F0A80" gives "#FF9F0A". Anything else in the file leads to the
            // fallback colour.
            static const QRegularExpression hex(
                QStringLiteral("^#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?$"));
            const auto match = hex.match(QString::fromLatin1(bytes->trimmed()));
            if (match.hasMatch())
                return QColor(QLatin1Char('#') + match.captured(1));
        }
    }
    return fallbackColour(calendar);
}

QColor fallbackColour(const QString& calendar)
{
    static const QColor palette[] = {QColor(0x0A, 0x84, 0xFF), QColor(0xFF, 0x9F, 0x0A),
                                     QColor(0x30, 0xD1, 0x58), QColor(0xFF, 0x37, 0x5F),
                                     QColor(0xBF, 0x5A, 0xF2), QColor(0x64, 0xD2, 0xFF),
                                     QColor(0xFF, 0xD6, 0x0A), QColor(0xAC, 0x8E, 0x68)};
    // A hash that is the same in every run, so a calendar keeps its colour.
    quint32 h = 2166136261u;
    // Unsigned arithmetic wraps on overflow, which is well defined. An empty name leaves the start
    // value, and 2166136261 % 8 is 5, the sixth colour.
    for (const QChar c : calendar)
        h = (h ^ c.unicode()) * 16777619u;
    // The number of colours is the divisor, so adding or removing one can change the colour of
    // existing calendars.
    return palette[h % (sizeof(palette) / sizeof(palette[0]))];
}

} // namespace AgendaRows
