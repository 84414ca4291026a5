/*
 * Turns the configured coin list and currency into a price request, reads the JSON answer back
 * into rows, and writes prices and changes as text. The functions keep no data between calls. Raw
 * settings go through sanitizeCoinIds() and currency() first, because requestQuery() and decode()
 * use what they are given unchecked. decode() needs the same ids and currency as the request,
 * since it looks the answer up by them.
 */
#include "CryptoPrices.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace CryptoPrices {

// For example, " Bitcoin, ,eth_2,cardano" gives "bitcoin" and "cardano": the blank piece is empty
// after trimming, and the underscore rules out "eth_2". Lower-casing comes first because the
// allowed set holds small letters only.
QStringList sanitizeCoinIds(const QString& coins)
{
    static const QString allowed = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789-");
    QStringList ids;
    const QStringList pieces = coins.toLower().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : pieces) {
        // Spaces only: other white space is not an id character and drops the piece.
        QString piece = raw;
        while (piece.startsWith(QLatin1Char(' ')))
            piece.remove(0, 1);
        while (piece.endsWith(QLatin1Char(' ')))
            piece.chop(1);
        if (piece.isEmpty() || piece.size() > maxIdLength)
            continue;
        bool valid = true;
        for (const QChar c : piece) {
            if (!allowed.contains(c)) {
                valid = false;
                break;
            }
        }
        if (!valid)
            continue;
        ids.append(piece);
        // The limit counts accepted ids, so rejected pieces before them use up no places.
        if (ids.size() == maxCoins)
            break;
    }
    return ids;
}

QStringList allowedCurrencies()
{
    return {QStringLiteral("usd"), QStringLiteral("eur"), QStringLiteral("gbp"),
            QStringLiteral("chf"), QStringLiteral("jpy"), QStringLiteral("cad"),
            QStringLiteral("aud")};
}

// The result is lower-case because decode() also uses it as a JSON key, and those are
// case-sensitive.
QString currency(const QString& configured)
{
    const QString lower = configured.toLower();
    return allowedCurrencies().contains(lower) ? lower : QStringLiteral("usd");
}

QString requestPath()
{
    return QStringLiteral("/api/v3/simple/price");
}

QUrlQuery requestQuery(const QStringList& ids, const QString& currency)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("ids"), ids.join(QLatin1Char(',')));
    query.addQueryItem(QStringLiteral("vs_currencies"), currency);
    query.addQueryItem(QStringLiteral("include_24hr_change"), QStringLiteral("true"));
    return query;
}

// No value means the body could not be read as a JSON object; an empty list means it could, but
// none of the ids had a usable price. For "eur" the keys read in each coin's object are "eur" and
// "eur_24h_change".
std::optional<QList<CoinPrice>> decode(const QByteArray& body, const QStringList& ids,
                                       const QString& currency)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject answer = document.object();
    const QString changeKey = currency + QStringLiteral("_24h_change");
    QList<CoinPrice> prices;
    for (const QString& id : ids) {
        const QJsonValue entry = answer.value(id);
        if (!entry.isObject())
            continue;
        const QJsonObject numbers = entry.toObject();
        const QJsonValue price = numbers.value(currency);
        if (!price.isDouble() || !std::isfinite(price.toDouble()))
            continue;
        const QJsonValue change = numbers.value(changeKey);
        // A missing or non-numeric change counts as 0, so a coin with a good price keeps its row.
        const double changeValue =
            change.isDouble() && std::isfinite(change.toDouble()) ? change.toDouble() : 0;
        prices.append({id, price.toDouble(), changeValue});
    }
    return prices;
}

namespace {
/// The currency's sign where it is unambiguous, else its upper-cased code; the user's own
/// locale's sign when that locale uses the currency.
QString currencySymbol(const QString& code, const QLocale& locale)
{
    const QString upper = code.toUpper();
    // This test has to come before the fixed signs: a Canadian English locale then shows CAD as
    // its own "$" rather than "CA$".
    if (locale.currencySymbol(QLocale::CurrencyIsoCode) == upper)
        return locale.currencySymbol(QLocale::CurrencySymbol);
    if (upper == QLatin1String("USD"))
        return QStringLiteral("$");
    if (upper == QLatin1String("EUR"))
        return QStringLiteral("€");
    if (upper == QLatin1String("GBP"))
        return QStringLiteral("£");
    if (upper == QLatin1String("JPY"))
        return QStringLiteral("¥");
    if (upper == QLatin1String("CAD"))
        return QStringLiteral("CA$");
    if (upper == QLatin1String("AUD"))
        return QStringLiteral("A$");
    return upper;
}
} // namespace

QString formatPrice(double price, const QString& currency, const QLocale& locale)
{
    // The digits are chosen before rounding, so 9.99999 still gets four and reads 10.0000, while
    // 10 reads 10.00.
    const int digits = std::fabs(price) < 10 ? 4 : 2;
    return locale.toCurrencyString(price, currencySymbol(currency, locale), digits);
}

QString formatChange(double change)
{
    // asprintf ignores the locale, so the decimal separator is a point even where formatPrice()
    // writes a comma.
    QString text = QString::asprintf("%+.1f%%", change);
    return text;
}

QString displayName(const QString& id)
{
    if (id.isEmpty())
        return id;
    return id.left(1).toUpper() + id.mid(1);
}

} // namespace CryptoPrices
