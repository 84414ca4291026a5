// The weather widget: its texts and forecast row, its refresh loop, and the view against the
// weather service talking to a local HTTPS server through the network gate.
#include "AppStore.h"
#include "Net.h"
#include "NetTestAccess.h"
#include "TestHttpsServer.h"
#include "WeatherDecoding.h"
#include "WeatherLoop.h"
#include "WeatherService.h"
#include "WeatherText.h"
#include "WeatherView.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace {

WeatherData paris()
{
    QFile file(QStringLiteral(TESSALY_NET_DATA "/forecast-48.85341.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return WeatherDecoding::forecast(file.readAll(), QStringLiteral("Paris"))
        .value_or(WeatherData());
}

WidgetModelPtr weatherModel(const QString& city)
{
    WidgetItem item;
    item.id = QUuid::createUuid();
    item.kind = WidgetKind::weather;
    item.frame = {0, 0, 300, 170};
    item.config = {{QStringLiteral("city"), ConfigValue(city)},
                   {QStringLiteral("fahrenheit"), ConfigValue(false)}};
    return std::make_shared<WidgetModel>(item);
}

} // namespace

class WeatherWidgetTest final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_data;
    std::unique_ptr<AppStore> m_store;
    TestHttpsServer m_server;
    std::unique_ptr<Net> m_net;
    std::unique_ptr<WeatherService> m_weather;

    QStringList requestPaths(int atLeast)
    {
        QStringList paths;
        for (const SeenRequest& request : m_server.takeRequests(atLeast))
            paths.append(request.line.section(QLatin1Char('?'), 0, 0));
        return paths;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_store = std::make_unique<AppStore>(m_data.path());
        m_net = std::make_unique<Net>(
            *m_store,
            NetTestAccess::endpoints(QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                     QStringLiteral("prices.invalid"), m_server.port(),
                                     m_server.certificates()));
    }

    void init()
    {
        m_store->setAllowNetwork(true);
        m_weather = std::make_unique<WeatherService>(*m_net);
        m_server.takeRequests();
    }

    void degrees_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half up") << 21.5 << "22°";
        QTest::newRow("half away from zero below") << -0.5 << "-1°";
        QTest::newRow("small negative is zero") << -0.4 << "0°";
        QTest::newRow("whole") << 8.0 << "8°";
        QTest::newRow("not a number") << qQNaN() << "—°";
    }
    void degrees()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(WeatherText::degrees(value), text);
    }

    void forecastRow()
    {
        const WeatherData data = paris();
        QCOMPARE(data.days.size(), 6);
        QCOMPARE(WeatherText::highLow(data), std::optional(QStringLiteral("H:8°  L:3°")));
        // Days 2 to 6: Wednesday the 16th onwards, the day symbols, rounded half away from 0.
        const QList<ForecastCell> row = WeatherText::forecastRow(data, QLocale(QLocale::English));
        const QList<ForecastCell> expected{{"Wed", "cloud.rain.fill", "9°", "5°"},
                                           {"Thu", "cloud.rain.fill", "8°", "4°"},
                                           {"Fri", "cloud.sun.fill", "6°", "1°"},
                                           {"Sat", "sun.max.fill", "5°", "-1°"},
                                           {"Sun", "cloud.snow.fill", "3°", "-3°"}};
        QCOMPARE(row, expected);
        // Fewer days give fewer cells; none leaves out the high and low line.
        WeatherData two = data;
        two.days = two.days.mid(0, 2);
        QCOMPARE(WeatherText::forecastRow(two).size(), 1);
        WeatherData none = data;
        none.days.clear();
        QVERIFY(WeatherText::forecastRow(none).isEmpty());
        QCOMPARE(WeatherText::highLow(none), std::nullopt);
        QVERIFY(WeatherText::isCompact(139));
        QVERIFY(!WeatherText::isCompact(140));
    }

    void loopKeepsGoodWeatherAcrossFailures()
    {
        const QDateTime start(QDate(2026, 12, 15), QTime(9, 0), QTimeZone::utc());
        const NetResult<WeatherData> failed(NetFailure::disabled());
        WeatherLoop loop;
        QVERIFY(loop.setIdentity(WeatherText::identity(QStringLiteral("Paris"), false)));
        QVERIFY(loop.due(start));
        quint64 token = loop.begin(start);
        QVERIFY(!loop.due(start.addSecs(5000))); // one fetch at a time
        // The first failure on an empty widget is worded with the city.
        QVERIFY(loop.finish(token, failed, QStringLiteral("Paris")));
        QCOMPARE(loop.error(), std::optional(QStringLiteral("Couldn't load weather for Paris")));
        QVERIFY(!loop.due(start.addSecs(1799)));
        QVERIFY(loop.due(start.addSecs(1800)));
        token = loop.begin(start.addSecs(1800));
        QVERIFY(loop.finish(token, NetResult<WeatherData>(paris()), QStringLiteral("Paris")));
        QCOMPARE(loop.data()->place, QStringLiteral("Paris"));
        QCOMPARE(loop.error(), std::nullopt);
        // A later failure changes nothing that is shown.
        token = loop.begin(start.addSecs(3600));
        QVERIFY(!loop.finish(token, failed, QStringLiteral("Paris")));
        QCOMPARE(loop.data()->place, QStringLiteral("Paris"));
        QCOMPARE(loop.error(), std::nullopt);
        // A new city starts empty, and an answer for the old one is dropped.
        token = loop.begin(start.addSecs(5400));
        QVERIFY(loop.setIdentity(WeatherText::identity(QStringLiteral("Berlin"), false)));
        QVERIFY(!loop.setIdentity(WeatherText::identity(QStringLiteral("Berlin"), false)));
        QVERIFY(!loop.data() && !loop.error());
        QVERIFY(!loop.finish(token, NetResult<WeatherData>(paris()), QStringLiteral("Paris")));
        QVERIFY(!loop.data());
        QVERIFY(loop.due(start.addSecs(5400)));
        // Back on screen, a fetch is due at once; the record stays meanwhile.
        token = loop.begin(start.addSecs(5400));
        QVERIFY(loop.finish(token, NetResult<WeatherData>(paris()), QStringLiteral("Berlin")));
        loop.restart();
        QVERIFY(loop.due(start.addSecs(5401)));
        QVERIFY(loop.data());
    }

    void viewThroughTheGate()
    {
        const auto model = weatherModel(QStringLiteral("Paris"));
        WeatherView view(model, *m_weather);
        view.resize(300, 150);
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(view.loop().data().has_value(), 20000);
        QCOMPARE(view.loop().data()->place, QStringLiteral("Paris"));
        QCOMPARE(view.loop().data()->temp, 6.4);
        QCOMPARE(requestPaths(2), (QStringList{"GET /v1/search", "GET /v1/forecast"}));

        // Paris to a city the geocoder does not know: at once, and worded with the new city.
        model->setText(QStringLiteral("city"), QStringLiteral("Nowhere"));
        QVERIFY(!view.loop().data());
        QTRY_VERIFY_WITH_TIMEOUT(view.loop().error().has_value(), 20000);
        QCOMPARE(*view.loop().error(), QStringLiteral("Couldn't load weather for Nowhere"));

        // Internet access off: the failure text, and nothing reaches the server.
        m_server.takeRequests();
        m_store->setAllowNetwork(false);
        model->setText(QStringLiteral("city"), QStringLiteral("Berlin"));
        QTRY_VERIFY(view.loop().error().has_value());
        QCOMPARE(*view.loop().error(), QStringLiteral("Couldn't load weather for Berlin"));
        QCOMPARE(requestPaths(0), QStringList());
    }

    void hiddenWidgetAsksNothing()
    {
        const auto model = weatherModel(QStringLiteral("Paris"));
        model->setVisible(false);
        WeatherView view(model, *m_weather);
        view.resize(300, 150);
        view.show();
        // Deciding to fetch is synchronous: a covered widget starts nothing, even on a change.
        QVERIFY(!view.loop().inFlight());
        model->setText(QStringLiteral("city"), QStringLiteral("Rome"));
        QVERIFY(!view.loop().inFlight());
        model->setVisible(true);
        QVERIFY(view.loop().inFlight());
        QTRY_VERIFY_WITH_TIMEOUT(view.loop().data().has_value(), 20000);
        QCOMPARE(requestPaths(2), (QStringList{"GET /v1/search", "GET /v1/forecast"}));
    }
};

QTEST_MAIN(WeatherWidgetTest)
#include "tst_weatherwidget.moc"
