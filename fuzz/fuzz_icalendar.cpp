// One calendar file as the calendar and reminders services read it: the events of a month
// (recurrence rules, extra and excluded dates, moved instances), the open tasks, and the first
// open tasks completed as the reminders widget completes them.

#include "FuzzCheck.h"

#include "LibicalCodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Floating times read as local time: one zone with summer time, the same on every machine.
    qputenv("TZ", "Europe/Berlin");
    return 0;
}

namespace {

const QString calendar = QStringLiteral("personal");
const QString file = QStringLiteral("/nonexistent/personal/item.ics");
// The calendar plugin's parser, compiled in: what the services hand each file's text to.
LibicalCodec codec;

void checkEvents(const QByteArray& text, const QDateTime& from, const QDateTime& to)
{
    for (const CalendarEvent& event : codec.eventsIn(text, calendar, from, to)) {
        FUZZ_CHECK(event.start.isValid() && event.end.isValid());
        FUZZ_CHECK(event.end >= event.start);
        // Only what overlaps the window is listed (a moment-long event inside it counts).
        FUZZ_CHECK(event.start < to);
        FUZZ_CHECK(event.end > from || (event.end == event.start && event.start >= from));
        FUZZ_CHECK(event.calendar == calendar);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());
    checkEvents(text, from, from.addMonths(1));

    const QList<ReminderItem> open = codec.openTasksIn(text, calendar, file);
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc());
    int completed = 0;
    for (const ReminderItem& task : open) {
        FUZZ_CHECK(!task.due || task.due->isValid());
        // A few are enough: each one parses the whole file again.
        if (++completed > 3)
            break;
        const auto after = codec.completedText(text, task.uid, now);
        if (!after)
            continue;
        // What is written back reads again, with no more open tasks than before.
        const QList<ReminderItem> left = codec.openTasksIn(*after, calendar, file);
        FUZZ_CHECK(left.size() <= open.size());
    }
    return 0;
}
