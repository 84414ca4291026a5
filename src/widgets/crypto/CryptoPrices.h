#pragma once

#include "CoinPrice.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <optional>

/// The crypto widget's plain rules: which coin ids may be asked for, in which currency, what
/// the request carries, how the answer is read and how prices are written.
namespace CryptoPrices {

inline constexpr int maxCoins = 20;
inline constexpr int maxIdLength = 64;
inline constexpr int refreshSeconds = 300;

/// Lower-cased, split at commas, trimmed; only ids of a-z, 0-9 and "-" shorter than 65
/// characters; at most the first 20, in the order given.
QStringList sanitizeCoinIds(const QString& coins);
/// "usd", "eur", "gbp", "chf", "jpy", "cad" or "aud"; anything else (after lower-casing) is usd.
QString currency(const QString& configured);
QStringList allowedCurrencies();
/// The request's path and its query items, in order.
QString requestPath();
QUrlQuery requestQuery(const QStringList& ids, const QString& currency);
/// The rows for `ids` in their order; ids missing from the answer, or without a finite number
/// under the currency, are skipped. Nothing when the answer is not a JSON object.
std::optional<QList<CoinPrice>> decode(const QByteArray& body, const QStringList& ids,
                                       const QString& currency);

/// Money in the currency: four fraction digits below 10, two from 10 up.
QString formatPrice(double price, const QString& currency, const QLocale& locale = QLocale());
/// "%+.1f%%": "+1.2%", "-0.0%".
QString formatChange(double change);
/// The id with its first letter upper-cased.
QString displayName(const QString& id);

} // namespace CryptoPrices
