#include "ReminderRows.h"

#include "RegularFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace ReminderRows {

QColor defaultColour()
{
    return QColor(10, 132, 255);
}

QColor listColour(const ReminderItem& item)
{
    if (item.file.isEmpty())
        return defaultColour();
    const QString path = QFileInfo(item.file).absolutePath() + QStringLiteral("/color");
    const auto bytes = RegularFile::read(path, 64);
    if (!bytes)
        return defaultColour();
    QString text = QString::fromUtf8(*bytes).trimmed();
    // Sync tools write "#RRGGBBAA"; Qt reads eight digits as "#AARRGGBB".
    if (text.size() == 9 && text.startsWith(QLatin1Char('#')))
        text = text.left(7);
    const QColor colour = QColor::fromString(text);
    return colour.isValid() ? colour : defaultColour();
}

namespace {

/// The locale's short date without the year.
QString monthDayFormat(const QLocale& locale)
{
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // The year and the separator that joins it to the rest.
    static const QRegularExpression yearLast(QStringLiteral("[^dM]*y+[^dM]*$"));
    static const QRegularExpression yearFirst(QStringLiteral("^[^dM]*y+[^dM]*"));
    static const QRegularExpression yearMiddle(QStringLiteral("y+[^dM]*"));
    if (yearLast.match(date).hasMatch())
        date.remove(yearLast);
    else if (yearFirst.match(date).hasMatch())
        date.remove(yearFirst);
    else
        date.remove(yearMiddle);
    return date;
}

} // namespace

QString dueText(const QDateTime& due, const QLocale& locale)
{
    // Hour and minute only: some locales' short time carries seconds.
    QString time = locale.timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral("[^hHmaApP]*s+"));
    time.remove(seconds);
    // Dues written in UTC or another zone read as the user's own clock.
    return locale.toString(due.toLocalTime(), monthDayFormat(locale) + QLatin1Char(' ') + time);
}

QString dueText(const ReminderItem& item, const QLocale& locale)
{
    if (!item.due)
        return {};
    if (item.dueIsDate)
        return locale.toString(item.due->date(), monthDayFormat(locale));
    return dueText(*item.due, locale);
}

bool isOverdue(const ReminderItem& item, const QDateTime& now)
{
    if (!item.due)
        return false;
    if (item.dueIsDate)
        return now.toLocalTime().date() > item.due->date();
    return *item.due < now;
}

QString draftTitle(const QString& typed)
{
    return typed.trimmed();
}

} // namespace ReminderRows
