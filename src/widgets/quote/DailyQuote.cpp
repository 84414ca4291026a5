/*
 * Picks one "saying|author" entry from a list by day number plus clicks, and takes it apart for
 * display. candidates supplies the list that pick indexes, and split works on the entry pick
 * returns.
 */
#include "DailyQuote.h"

namespace DailyQuote {

QStringList builtIns()
{
    return {
        QStringLiteral(
            "It does not matter how slowly you go as long as you do not stop.|Confucius"),
        QStringLiteral("Simplicity is the ultimate sophistication.|Leonardo da Vinci"),
        QStringLiteral("The journey of a thousand miles begins with one step.|Lao Tzu"),
        QStringLiteral("We are what we repeatedly do.|Will Durant"),
        QStringLiteral("Well begun is half done.|Aristotle"),
        QStringLiteral("Our life is what our thoughts make it.|Marcus Aurelius"),
        QStringLiteral("The secret of getting ahead is getting started.|Mark Twain"),
        QStringLiteral("Energy and persistence conquer all things.|Benjamin Franklin"),
        QStringLiteral("Life is really simple, but we insist on making it complicated.|Confucius"),
        QStringLiteral(
            "Whatever you can do, or dream you can, begin it.|Johann Wolfgang von Goethe"),
    };
}

QStringList candidates(const QStringList& configured)
{
    QStringList out;
    for (const QString& entry : configured) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            out.append(trimmed);
    }
    return out.isEmpty() ? builtIns() : out;
}

qint64 dayOrdinal(const QDate& day)
{
    // daysTo gives 0 for the first day itself, hence the 1: 2 January of year 1 is 1 + 1 = 2.
    return QDate(1, 1, 1).daysTo(day) + 1;
}

QString pick(const QStringList& list, qint64 day, qint64 clicks)
{
    if (list.isEmpty())
        return {};
    const qint64 n = list.size();
    // A remainder in C++ takes the sign of the dividend, so it is shifted and reduced again: with
    // 10 entries a sum of -3 gives -3, then 7, a valid position.
    return list.at(int((((day + clicks) % n) + n) % n));
}

Parts split(const QString& entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    QStringList pieces;
    if (bar < 0)
        pieces = {entry.trimmed()};
    else
        pieces = {entry.left(bar).trimmed(), entry.mid(bar + 1).trimmed()};
    // With empty pieces gone the rest moves up: "|Lao Tzu" becomes a saying without an author.
    // value() yields an empty string for a missing piece, and "a|b|c" keeps "b|c" as the author.
    pieces.removeAll(QString());
    return {pieces.value(0), pieces.value(1)};
}

} // namespace DailyQuote
