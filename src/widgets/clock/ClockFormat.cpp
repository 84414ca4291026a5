#include "ClockFormat.h"

#include <QHash>
#include <QMutex>

#include <algorithm>

namespace ClockFormat {

namespace {

// Removes quoted literals so that letters inside them are not taken for fields.
QString unquoted(const QString& format)
{
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted)
            out.append(c);
    }
    return out;
}

} // namespace

bool prefers24h(const QLocale& locale)
{
    const QString format = unquoted(locale.timeFormat(QLocale::ShortFormat));
    return !format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

QTimeZone zone(const QString& identifier)
{
    if (identifier.isEmpty())
        return QTimeZone::systemTimeZone();
    static QMutex mutex;
    static QHash<QString, QTimeZone> cache;
    QMutexLocker lock(&mutex);
    const auto found = cache.constFind(identifier);
    if (found != cache.constEnd())
        return found->isValid() ? *found : QTimeZone::systemTimeZone();
    QTimeZone tz(identifier.toUtf8());
    // Unknown names are remembered too, so a typo is not looked up every second.
    if (!tz.isValid())
        tz = QTimeZone();
    if (cache.size() > 512)
        cache.clear();
    cache.insert(identifier, tz);
    return tz.isValid() ? tz : QTimeZone::systemTimeZone();
}

QString timeSeparator(const QLocale& locale)
{
    const QString format = unquoted(locale.timeFormat(QLocale::ShortFormat));
    // A plain scan: this runs on every tick, and a pattern would compile (and JIT) each time.
    const auto hour = std::find_if(format.cbegin(), format.cend(), [](QChar c) {
        return c == QLatin1Char('h') || c == QLatin1Char('H');
    });
    const qsizetype h = hour == format.cend() ? -1 : hour - format.cbegin();
    const qsizetype m = format.indexOf(QLatin1Char('m'));
    if (h < 0 || m < 0 || m <= h)
        return QStringLiteral(":");
    qsizetype end = h;
    while (end < format.size() &&
           (format.at(end) == QLatin1Char('h') || format.at(end) == QLatin1Char('H')))
        ++end;
    const QString between = format.mid(end, m - end).trimmed();
    return between.isEmpty() ? QStringLiteral(":") : between;
}

QString timeText(const QDateTime& moment, const QTimeZone& zone, bool use24h, bool seconds,
                 const QLocale& locale)
{
    const QString sep = timeSeparator(locale);
    QString format =
        (use24h ? QStringLiteral("HH") : QStringLiteral("h")) + sep + QStringLiteral("mm");
    if (seconds)
        format += sep + QStringLiteral("ss");
    // Quoting keeps a separator such as "." or "h" from being read as a field.
    format.replace(sep, QLatin1Char('\'') + sep + QLatin1Char('\''));
    const QTime time = moment.toTimeZone(zone).time();
    if (use24h)
        return locale.toString(time, format);
    // On a 12-hour clock the hour runs 12, 1, ... 11 in both halves of the day.
    int hour = time.hour() % 12;
    if (hour == 0)
        hour = 12;
    QString text = locale.toString(hour);
    text += sep + locale.toString(time, QStringLiteral("mm"));
    if (seconds)
        text += sep + locale.toString(time, QStringLiteral("ss"));
    return text;
}

QString marker(const QDateTime& moment, const QTimeZone& zone, const QLocale& locale)
{
    const QTime time = moment.toTimeZone(zone).time();
    return time.hour() < 12 ? locale.amText() : locale.pmText();
}

QString withoutYear(const QString& format)
{
    // Tokens: a run of one field letter, a quoted literal, or one other character.
    struct Token {
        QString text;
        bool field = false;
        bool year = false;
    };
    QList<Token> tokens;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype close = format.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype end = close < 0 ? format.size() : close + 1;
            tokens.append({format.mid(i, end - i)});
            i = end;
        } else if (c.isLetter() && c.unicode() < 128) {
            qsizetype end = i;
            while (end < format.size() && format.at(end) == c)
                ++end;
            tokens.append({format.mid(i, end - i), true, c == QLatin1Char('y')});
            i = end;
        } else {
            tokens.append({QString(c)});
            ++i;
        }
    }
    for (qsizetype i = 0; i < tokens.size();) {
        if (!tokens[i].year) {
            ++i;
            continue;
        }
        const bool fieldBefore =
            std::any_of(tokens.begin(), tokens.begin() + i, [](const Token& t) { return t.field; });
        qsizetype from = i;
        qsizetype to = i + 1;
        // The literals that separate the year from its neighbour go with it: those after it
        // when it leads or stands in the middle, and when nothing but literals follow it, also
        // those before it.
        while (to < tokens.size() && !tokens[to].field)
            ++to;
        if (to == tokens.size() && fieldBefore) {
            while (from > 0 && !tokens[from - 1].field)
                --from;
        }
        tokens.remove(from, to - from);
        i = from;
    }
    QString out;
    for (const Token& t : tokens)
        out += t.text;
    return out.trimmed();
}

QString dateLine(const QDateTime& moment, const QTimeZone& zone, const QLocale& locale)
{
    static QMutex mutex;
    static QHash<QString, QString> formats;
    QString format;
    {
        QMutexLocker lock(&mutex);
        const QString key = locale.name();
        auto found = formats.constFind(key);
        if (found == formats.constEnd())
            found = formats.insert(key, withoutYear(locale.dateFormat(QLocale::LongFormat)));
        format = *found;
    }
    return locale.toString(moment.toTimeZone(zone).date(), format);
}

QString shortDateLine(const QDateTime& moment, const QTimeZone& zone, const QLocale& locale)
{
    QString format = withoutYear(locale.dateFormat(QLocale::LongFormat));
    format.replace(QStringLiteral("dddd"), QStringLiteral("ddd"));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(moment.toTimeZone(zone).date(), format);
}

QString digitsOnly(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isDigit())
            out.append(c);
    }
    return out;
}

QStringList flipGroups(const QString& text)
{
    QStringList groups;
    QString current;
    for (const QChar c : text) {
        if (c.isDigit()) {
            current.append(c);
        } else if (!current.isEmpty()) {
            groups.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        groups.append(current);
    return groups;
}

qint64 minuteKey(const QDateTime& moment)
{
    const qint64 seconds = moment.toSecsSinceEpoch();
    // Floor division, so moments before 1970 fall into the right minute too.
    return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}

Hands hands(const QDateTime& moment, const QTimeZone& zone, bool seconds)
{
    const QTime t = moment.toTimeZone(zone).time();
    const double second = seconds ? t.second() : 0;
    const double minutes = t.minute() + second / 60.0;
    Hands h;
    h.hour = ((t.hour() % 12) + minutes / 60.0) / 12.0;
    h.minute = minutes / 60.0;
    h.second = second / 60.0;
    return h;
}

} // namespace ClockFormat
