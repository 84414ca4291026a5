// Answers of the forecast, geocoding and price services as the weather and crypto widgets read
// and show them. The first byte picks the reader: even for the weather answers (the rest is
// the body), odd for prices (the rest is a line of configured coins, a line with the
// configured currency, then the body).

#include "FuzzCheck.h"

#include "CryptoPrices.h"
#include "WeatherDecoding.h"
#include "WeatherText.h"

#include <QByteArray>
#include <QLocale>
#include <QSet>

#include <cmath>
#include <cstdint>

namespace {

void weather(const QByteArray& body)
{
    if (const auto data = WeatherDecoding::forecast(body, QStringLiteral("Fuzz"))) {
        FUZZ_CHECK(!WeatherText::degrees(data->temp).isEmpty());
        WeatherText::degrees(data->feels);
        WeatherDecoding::symbol(data->code, data->isDay);
        WeatherDecoding::text(data->code);
        FUZZ_CHECK(WeatherText::highLow(*data).has_value() == !data->days.isEmpty());
        const auto cells = WeatherText::forecastRow(*data, QLocale(QLocale::German));
        FUZZ_CHECK(cells.size() <= WeatherText::forecastDays);
        for (const WeatherData::Day& day : data->days)
            FUZZ_CHECK(day.id.isValid());
    }
    if (const auto answer = WeatherDecoding::geocoding(body); answer && *answer) {
        const GeoPlace& place = **answer;
        // The coordinates go into the next request's query: plain decimals, never an exponent.
        for (const double value : {place.latitude, place.longitude}) {
            const QString text = WeatherDecoding::coordinate(value);
            FUZZ_CHECK(text.contains(QLatin1Char('.')));
            FUZZ_CHECK(!text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('E')));
        }
    }
}

void prices(const QByteArray& input)
{
    const qsizetype firstBreak = input.indexOf('\n');
    const qsizetype secondBreak = firstBreak < 0 ? -1 : input.indexOf('\n', firstBreak + 1);
    if (secondBreak < 0)
        return;
    const QStringList ids =
        CryptoPrices::sanitizeCoinIds(QString::fromUtf8(input.left(firstBreak)));
    FUZZ_CHECK(ids.size() <= CryptoPrices::maxCoins);
    const QString currency = CryptoPrices::currency(
        QString::fromUtf8(input.mid(firstBreak + 1, secondBreak - firstBreak - 1)));
    FUZZ_CHECK(CryptoPrices::allowedCurrencies().contains(currency));
    CryptoPrices::requestQuery(ids, currency);

    const auto rows = CryptoPrices::decode(input.mid(secondBreak + 1), ids, currency);
    if (!rows)
        return;
    // Rows come in the configured order, each for a configured coin, with finite numbers.
    qsizetype next = 0;
    for (const CoinPrice& row : *rows) {
        const qsizetype at = ids.indexOf(row.id, next);
        FUZZ_CHECK(at >= 0);
        next = at + 1;
        FUZZ_CHECK(std::isfinite(row.price) && std::isfinite(row.change));
        FUZZ_CHECK(!CryptoPrices::formatPrice(row.price, currency, QLocale::c()).isEmpty());
        CryptoPrices::formatPrice(row.price, currency, QLocale(QLocale::Japanese));
        FUZZ_CHECK(CryptoPrices::formatChange(row.change).endsWith(QLatin1Char('%')));
        FUZZ_CHECK(!CryptoPrices::displayName(row.id).isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0)
        weather(rest);
    else
        prices(rest);
    return 0;
}
