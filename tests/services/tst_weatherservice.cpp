/*
 * Runs the weather service against a local HTTPS server and checks both the requests it sends and
 * the results it hands back. A fetch for an unknown city takes two steps, a search that turns the
 * name into coordinates and then a forecast for them, so tests count request lines to see which
 * step was answered from a cache. The server, store and network object are shared by the whole
 * run, while the service and its clock are renewed before every test. The later tests call the
 * decoding, coordinate and weather code functions directly, without any request.
 */
#include "AppStore.h"
#include "Net.h"
#include "NetTestAccess.h"
#include "TestHttpsServer.h"
#include "WeatherDecoding.h"
#include "WeatherService.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>
#include <optional>

// Lets a NetError travel through the QVariant-based data table, as the "expected" column of
// failures_data() needs.
Q_DECLARE_METATYPE(NetError)

namespace {
// The part of the forecast request after the longitude. It stops just before the unit, so a test
// appends "celsius" and the protocol version.
const QString forecastQuery = QStringLiteral(
    "&current=temperature_2m,apparent_temperature,weather_code,wind_speed_10m,relative_humidity_2m,"
    "is_day&daily=weather_code,temperature_2m_max,temperature_2m_min&timezone=auto&forecast_days=6"
    "&temperature_unit=");
}

class WeatherServiceTest final : public QObject {
    Q_OBJECT

private:
    // Turns the callback interface into a plain return value by running the event loop until the
    // callback has stored its result, for up to 25 seconds.
    NetResult<WeatherData> fetch(const QString& city, bool fahrenheit = false)
    {
        std::optional<NetResult<WeatherData>> result;
        m_weather->fetch(city, fahrenheit, this,
                         [&](NetResult<WeatherData> r) { result = std::move(r); });
        // On a timeout the macro runs a bare return, which would not compile in a function that
        // returns a value. The lambda takes that return instead, so the test is marked as failed
        // and execution carries on below.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 25000); }();
        // After a timeout there is no result, and calling value() would throw; the caller gets a
        // failure instead.
        return result.value_or(NetResult<WeatherData>(NetFailure::disabled()));
    }

    // Reading also consumes: tests count on a call listing just what arrived since the previous
    // one, so a first fetch must be read off before the next is counted.
    QStringList requestLines(int atLeast)
    {
        QStringList lines;
        for (const SeenRequest& request : m_server.takeRequests(atLeast))
            lines.append(request.line);
        return lines;
    }

    // Declared in order of dependence. Members are destroyed in reverse, so the service goes
    // before the network object it was given, that one before the store, and the temporary
    // directory is removed last.
    QTemporaryDir m_data;
    std::unique_ptr<AppStore> m_store;
    TestHttpsServer m_server;
    std::unique_ptr<Net> m_net;
    std::unique_ptr<WeatherService> m_weather;
    // The service's idea of the present. The lambda in init() reads this field at the time of the
    // call, so assigning to it moves the clock of a running service.
    QDateTime m_now;

private Q_SLOTS:
    void initTestCase()
    {
        // The server has to be started before its port is read for the endpoints below.
        QVERIFY(m_server.start());
        m_store = std::make_unique<AppStore>(m_data.path());
        m_net = std::make_unique<Net>(
            *m_store,
            NetTestAccess::endpoints(QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                     QStringLiteral("prices.invalid"), m_server.port(),
                                     m_server.certificates()));
    }

    // Runs before every test function and every data row. The new service starts with empty
    // caches, which is why each row of forecastAge() can expect two requests for Paris again.
    void init()
    {
        m_now = QDateTime(QDate(2026, 12, 15), QTime(9, 0), QTimeZone::utc());
        m_weather = std::make_unique<WeatherService>(*m_net, [this] { return m_now; });
        // Throws away requests an earlier test left unread, as failures() does; they would
        // otherwise be counted in this one.
        m_server.takeRequests();
    }

    void requestsAndDecoding()
    {
        const auto result = fetch(QStringLiteral("Paris"));
        QVERIFY(result.ok());
        // Two requests, in this order: the forecast cannot be asked for until the search has
        // returned the coordinates that go into its address.
        const QStringList lines = requestLines(2);
        QCOMPARE(lines, QStringList(
                            {QStringLiteral("GET /v1/search?name=Paris&count=1 HTTP/1.1"),
                             QStringLiteral("GET /v1/forecast?latitude=48.85341&longitude=2.3488") +
                                 forecastQuery + QStringLiteral("celsius HTTP/1.1")}));
        WeatherData expected;
        expected.place = QStringLiteral("Paris");
        expected.temp = 6.4;
        expected.feels = 3.1;
        expected.code = 3;
        expected.wind = 14.2;
        expected.humidity = 87;
        expected.isDay = true;
        const QList<int> codes{3, 61, 80, 2, 0, 71};
        const QList<double> highs{8.1, 9.4, 7.7, 6.0, 5.2, 2.9};
        const QList<double> lows{3.2, 5.0, 4.4, 1.1, -0.8, -2.5};
        // Index 0 is 15 December and index 5 is 20 December, matching forecast_days=6 in the
        // query.
        for (int i = 0; i < 6; ++i)
            expected.days.append({QDate(2026, 12, 15 + i), codes[i], highs[i], lows[i]});
        QCOMPARE(result.value(), expected);
    }

    void nameIsSentAsTypedAndCut()
    {
        // The prefix has 15 characters, so the text is 165 long. The name is cut to 100 characters
        // before percent-encoding, which leaves the prefix and 85 of the 150 letters; the encoded
        // form may be longer than 100.
        const QString typed = QStringLiteral("São Paulo & Co=") + QString(150, QLatin1Char('y'));
        QVERIFY(fetch(typed).ok());
        const QStringList lines = requestLines(2);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(),
                 QStringLiteral("GET /v1/search?name=S%C3%A3o%20Paulo%20%26%20Co%3D") +
                     QString(85, QLatin1Char('y')) + QStringLiteral("&count=1 HTTP/1.1"));
        // The default answer sits at 52.0, 13.41: whole numbers keep one digit after the point.
        QVERIFY(lines.last().startsWith(
            QStringLiteral("GET /v1/forecast?latitude=52.0&longitude=13.41&")));
        // The cache key is the whole text: asking again sends nothing.
        QVERIFY(fetch(typed.toUpper()).ok());
        // The repeat differs in capitals, including Ã for ã, so the key has to fold letters beyond
        // ASCII for this list to stay empty.
        QCOMPARE(requestLines(0), QStringList());
    }

    // Places and forecasts are cached separately. A place is found again whatever the capitals or
    // unit, while a forecast belongs to one unit, so changing the unit costs one request, not two.
    void cachesShareCapitalisationAndSplitUnits()
    {
        QVERIFY(fetch(QStringLiteral("Paris")).ok());
        QCOMPARE(requestLines(2).size(), 2);
        QVERIFY(fetch(QStringLiteral("paris")).ok());
        QCOMPARE(requestLines(0), QStringList());
        const auto f = fetch(QStringLiteral("PARIS"), true);
        QVERIFY(f.ok());
        const QStringList lines = requestLines(1);
        QCOMPARE(lines.size(), 1); // the place is known; only the forecast is asked
        QVERIFY(lines.first().contains(QStringLiteral("temperature_unit=fahrenheit HTTP/1.1")));
        QCOMPARE(WeatherService::cacheKey(QStringLiteral("Paris"), false),
                 QStringLiteral("paris|false"));
        QCOMPARE(WeatherService::cacheKey(QStringLiteral("PARIS"), true),
                 QStringLiteral("paris|true"));
    }

    // Pins the lifetime of a cached forecast to the second: at 1199 seconds it is still reused, at
    // exactly 1200 it is fetched again.
    void forecastAge_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("asks");
        QTest::newRow("just fetched") << 0 << false;
        QTest::newRow("one second short of 20 minutes") << 1199 << false;
        QTest::newRow("20 minutes") << 1200 << true;
        QTest::newRow("an hour") << 3600 << true;
    }

    void forecastAge()
    {
        QFETCH(int, seconds);
        QFETCH(bool, asks);
        QVERIFY(fetch(QStringLiteral("Paris")).ok());
        QCOMPARE(requestLines(2).size(), 2);
        m_now = m_now.addSecs(seconds);
        QVERIFY(fetch(QStringLiteral("Paris")).ok());
        // Even after an hour one request is enough, because the place does not expire along with
        // the forecast.
        const QStringList lines = requestLines(asks ? 1 : 0);
        QCOMPARE(lines.size(), asks ? 1 : 0);
        if (asks)
            QVERIFY(lines.first().startsWith(QStringLiteral("GET /v1/forecast?")));
    }

    // The city name picks the server's reply. A search with an empty result list and one with no
    // list at all must both end as hostNotFound, whereas unreadable replies in either step end as
    // decoding errors.
    void failures_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<NetError>("expected");
        QTest::newRow("results empty")
            << "Nowhere" << NetError::transportError(NetError::Transport::hostNotFound);
        QTest::newRow("results absent")
            << "Absent" << NetError::transportError(NetError::Transport::hostNotFound);
        QTest::newRow("malformed geocoding") << "Malformed" << NetError::decoding({});
        QTest::newRow("forecast of random bytes") << "Noise" << NetError::decoding({});
    }

    void failures()
    {
        QFETCH(QString, city);
        QFETCH(NetError, expected);
        const auto result = fetch(city);
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), expected);
    }

    // The search result is stored as soon as it succeeds, and a failed forecast is not cached. The
    // second attempt therefore skips the search but does ask for the forecast again.
    void placeIsKeptWhenTheForecastFails()
    {
        QVERIFY(!fetch(QStringLiteral("Noise")).ok());
        QCOMPARE(requestLines(2).size(), 2);
        QVERIFY(!fetch(QStringLiteral("noise")).ok());
        const QStringList lines = requestLines(1);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(QStringLiteral("GET /v1/forecast?latitude=2.5&")));
    }

    void networkSwitchedOff()
    {
        m_store->setAllowNetwork(false);
        const auto result = fetch(QStringLiteral("Paris"));
        // Switched back on before the checks: a failing QCOMPARE leaves the function at once, and
        // the shared store would then keep the network off for the tests that follow.
        m_store->setAllowNetwork(true);
        QCOMPARE(result.error(), NetError::from(NetFailure::disabled()));
        QCOMPARE(requestLines(0), QStringList());
    }

    void malformedDatesAndRaggedArrays()
    {
        auto result = fetch(QStringLiteral("BadDate"));
        QVERIFY(result.ok());
        // An unusable date costs its own day, not the forecast. The days kept, 15 and 18 December,
        // must still have their own code, high and low, so skipping an entry may not shift the
        // arrays against each other.
        QCOMPARE(result.value().days, QList<WeatherData::Day>({{QDate(2026, 12, 15), 1, 21, 11},
                                                               {QDate(2026, 12, 18), 45, 24, 14}}));
        result = fetch(QStringLiteral("Ragged"));
        QVERIFY(result.ok());
        QCOMPARE(result.value().days.size(), 2);
        QCOMPARE(result.value().code, 95);
    }

    // Both fragments are valid, and most rows spoil one detail of them. Rows that use replace()
    // work on a copy, since it edits the array in place.
    void decodeRejects_data()
    {
        QTest::addColumn<QByteArray>("body");
        const QByteArray daily =
            R"("daily":{"time":["2026-01-01"],"weather_code":[1],"temperature_2m_max":[1],"temperature_2m_min":[0]})";
        const QByteArray current =
            R"("current":{"temperature_2m":1,"apparent_temperature":1,"weather_code":1,"wind_speed_10m":1,"relative_humidity_2m":1,"is_day":1})";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("array") << QByteArray("[1,2]");
        // Sixty bytes end inside the "weather_code" key, right after its first three letters, with
        // both objects still open.
        QTest::newRow("truncated") << ("{" + current + "," + daily).left(60);
        QTest::newRow("no daily") << ("{" + current + "}");
        QTest::newRow("code as text")
            << ("{" + QByteArray(current).replace("\"weather_code\":1", "\"weather_code\":\"1\"") +
                "," + daily + "}");
        QTest::newRow("fractional code")
            << ("{" + QByteArray(current).replace("\"weather_code\":1", "\"weather_code\":1.5") +
                "," + daily + "}");
        // Unlike a bad date, a null temperature rejects the whole reply.
        QTest::newRow("null in highs")
            << ("{" + current + "," +
                QByteArray(daily).replace("\"temperature_2m_max\":[1]",
                                          "\"temperature_2m_max\":[null]") +
                "}");
        // The length is given because the data begins with a zero byte; without it the array would
        // be empty and repeat the first row. The 14 bytes are 13 characters and the literal's
        // closing zero.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\"current\"", 14);
    }

    void decodeRejects()
    {
        QFETCH(QByteArray, body);
        QCOMPARE(WeatherDecoding::forecast(body, QStringLiteral("x")), std::nullopt);
    }

    // The text must be the shortest that reads back as the same number, with at least one digit
    // after the point and no exponent: 0.00001 may not become 1e-05.
    void coordinate_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("five decimals") << 48.85341 << "48.85341";
        QTest::newRow("whole") << 52.0 << "52.0";
        QTest::newRow("negative") << -122.41942 << "-122.41942";
        QTest::newRow("tiny") << 0.00001 << "0.00001";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("binary fraction") << 0.1 << "0.1";
    }

    void coordinate()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(WeatherDecoding::coordinate(value), text);
        QCOMPARE(text.toDouble(), value);
    }

    // Rows sit at the edges of the code groups and just past them: 67 is still rain, 68 is
    // unknown. Unknown codes, negative ones included, give a dash and a plain cloud.
    void codes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("isDay");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("0 day") << 0 << true << "Clear"
                               << "sun.max.fill";
        QTest::newRow("0 night") << 0 << false << "Clear"
                                 << "moon.stars.fill";
        QTest::newRow("1 day") << 1 << true << "Mostly Clear"
                               << "cloud.sun.fill";
        QTest::newRow("2 night") << 2 << false << "Partly Cloudy"
                                 << "cloud.moon.fill";
        // Overcast has no moon at night; its symbol equals the one for unknown codes, so the text
        // alone tells them apart.
        QTest::newRow("3 night") << 3 << false << "Overcast"
                                 << "cloud.fill";
        QTest::newRow("45") << 45 << true << "Fog"
                            << "cloud.fog.fill";
        QTest::newRow("48") << 48 << false << "Fog"
                            << "cloud.fog.fill";
        QTest::newRow("51") << 51 << true << "Drizzle"
                            << "cloud.drizzle.fill";
        QTest::newRow("57") << 57 << true << "Drizzle"
                            << "cloud.drizzle.fill";
        QTest::newRow("61") << 61 << true << "Rain"
                            << "cloud.rain.fill";
        QTest::newRow("67") << 67 << false << "Rain"
                            << "cloud.rain.fill";
        QTest::newRow("68") << 68 << true << "—"
                            << "cloud.fill";
        QTest::newRow("71") << 71 << true << "Snow"
                            << "cloud.snow.fill";
        QTest::newRow("77") << 77 << true << "Snow"
                            << "cloud.snow.fill";
        QTest::newRow("79") << 79 << true << "—"
                            << "cloud.fill";
        QTest::newRow("80") << 80 << true << "Showers"
                            << "cloud.rain.fill";
        QTest::newRow("82") << 82 << true << "Showers"
                            << "cloud.rain.fill";
        QTest::newRow("83") << 83 << true << "—"
                            << "cloud.fill";
        QTest::newRow("85") << 85 << true << "Snow Showers"
                            << "cloud.snow.fill";
        QTest::newRow("86") << 86 << false << "Snow Showers"
                            << "cloud.snow.fill";
        QTest::newRow("95") << 95 << true << "Thunderstorm"
                            << "cloud.bolt.rain.fill";
        QTest::newRow("99") << 99 << false << "Thunderstorm"
                            << "cloud.bolt.rain.fill";
        QTest::newRow("-1") << -1 << false << "—"
                            << "cloud.fill";
        QTest::newRow("100") << 100 << true << "—"
                             << "cloud.fill";
    }

    void codes()
    {
        QFETCH(int, code);
        QFETCH(bool, isDay);
        QFETCH(QString, text);
        QFETCH(QString, symbol);
        QCOMPARE(WeatherService::text(code), text);
        QCOMPARE(WeatherService::symbol(code, isDay), symbol);
    }
};

// Uses QCoreApplication, which supplies the event loop fetch() waits on without needing a display.
QTEST_GUILESS_MAIN(WeatherServiceTest)
#include "tst_weatherservice.moc"
