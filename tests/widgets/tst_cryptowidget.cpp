// The crypto widget: coin ids, currencies, formats and answers as plain rules, and its prices
// fetched through the network gate from a local HTTPS server.
#include "AppStore.h"
#include "Net.h"
#include "NetTestAccess.h"
#include "TestHttpsServer.h"
#include "WidgetTicks.h"
#include "crypto/CryptoFeed.h"
#include "crypto/CryptoPrices.h"
#include "crypto/CryptoView.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Tests crypto prices from the plain text rules up to the widget. The table tests call
// CryptoPrices directly and need no network. The others build a model with make, give it and m_net
// to a CryptoView, let the event loop run until the view's feed has prices or has failed, and then
// look at the requests the local server recorded. Store, net and server are shared by the tests:
// initTestCase starts the server first because its port and certificates go into the net's
// endpoints, and init turns the network switch back on and drops old requests before each test.
class TestCryptoWidget : public QObject {
    Q_OBJECT

    TestHttpsServer m_server;
    // Members are destroyed in reverse order of declaration, so the net goes before the store it
    // was built from, and the store before the folder its data lives in.
    QTemporaryDir m_data;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<Net> m_net;

    // Gives a widget model with the given coins and currency, attached to the shared store. The
    // model receives a raw pointer, so m_store stays the owner and has to outlive it.
    WidgetModelPtr make(const QString& coins, const QString& currency = QStringLiteral("usd"))
    {
        WidgetItem item;
        item.kind = WidgetKind::crypto;
        item.frame = {0, 0, 240, 160};
        item.config = {{"coins", ConfigValue(coins)}, {"currency", ConfigValue(currency)}};
        auto model = std::make_shared<WidgetModel>(item);
        model->setStore(m_store.get());
        return model;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_store = std::make_unique<AppStore>(m_data.path());
        // The .invalid names are reserved and never resolve, so a stray weather or geocoding
        // request fails instead of leaving the machine. Only the third host leads to the local
        // server.
        m_net = std::make_unique<Net>(
            *m_store, NetTestAccess::endpoints(
                          QStringLiteral("forecast.invalid"), QStringLiteral("geocoding.invalid"),
                          QStringLiteral("localhost"), m_server.port(), m_server.certificates()));
    }
    void init()
    {
        // Some tests switch the network off and leave it off; without this reset the ones after
        // them would fail to load anything.
        m_store->setAllowNetwork(true);
        // Throws away what earlier tests left on the server, so that a later count covers the
        // current test alone.
        m_server.takeRequests();
    }

    // Ids are split at commas, trimmed of spaces and lower-cased. An id that still holds a
    // forbidden character is dropped whole and not repaired: "doge!coin" vanishes, it does not
    // become "dogecoin".
    void coinIdsAreSanitised_data()
    {
        QTest::addColumn<QString>("coins");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("mixed") << QStringLiteral("Bitcoin,, ETHEREUM  ,doge!coin")
                               << QStringList{"bitcoin", "ethereum"};
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("only commas and spaces") << QStringLiteral(" , ,,") << QStringList{};
        QTest::newRow("inner space") << QStringLiteral("shiba inu,solana") << QStringList{"solana"};
        // Trimming covers spaces only, so the tab remains part of the first id and makes it
        // invalid.
        QTest::newRow("tab is not trimmed")
            << QStringLiteral("\tbitcoin,ethereum") << QStringList{"ethereum"};
        // The ids are placed in the query of the request address, so one with a slash, ampersand,
        // equals sign or percent sign must not get through, or it could change the request.
        QTest::newRow("path and query characters")
            << QStringLiteral("../x,a&b=c,usd-coin,a%2c") << QStringList{"usd-coin"};
        // The length limit drops an id of 65 characters; it does not cut it to 64, which would ask
        // for a different coin.
        QTest::newRow("64 characters kept, 65 dropped")
            << QString(64, 'a') + QLatin1Char(',') + QString(65, 'b')
            << QStringList{QString(64, 'a')};
        // Being a letter is not enough: ö and the small capital ᴇ are refused, and only the plain
        // ASCII id is left.
        QTest::newRow("non-ASCII letters")
            << QStringLiteral("bitcöin,ᴇth,solana") << QStringList{"solana"};
        // Builds coin-0 to coin-24, of which coin-0 to coin-19 must remain, in their order.
        QStringList many;
        for (int i = 0; i < 25; ++i)
            many.append(QStringLiteral("coin-%1").arg(i));
        QTest::newRow("25 ids, first 20 kept") << many.join(QLatin1Char(',')) << many.mid(0, 20);
    }
    void coinIdsAreSanitised()
    {
        QFETCH(QString, coins);
        QFETCH(QStringList, ids);
        QCOMPARE(CryptoPrices::sanitizeCoinIds(coins), ids);
    }

    // Case is ignored but spaces are not: "Aud" becomes "aud", while " eur" is not recognised and
    // falls back to "usd", just as the unsupported "btc" does.
    void currencyFallsBackToUsd_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("used");
        QTest::newRow("USD") << "USD"
                             << "usd";
        QTest::newRow("eur") << "eur"
                             << "eur";
        QTest::newRow("Aud") << "Aud"
                             << "aud";
        QTest::newRow("btc") << "btc"
                             << "usd";
        QTest::newRow("empty") << ""
                               << "usd";
        QTest::newRow("padded") << " eur"
                                << "usd";
    }
    void currencyFallsBackToUsd()
    {
        QFETCH(QString, configured);
        QFETCH(QString, used);
        QCOMPARE(CryptoPrices::currency(configured), used);
    }

    // The number of decimals changes at 10: a price below it shows four, and 10 itself already
    // shows two.
    void pricesAndChangesAreFormatted_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        QTest::newRow("below 10: four digits") << 0.5 << "usd"
                                               << "$0.5000";
        QTest::newRow("from 10: two digits") << 1234.5 << "usd"
                                             << "$1,234.50";
        QTest::newRow("exactly 10") << 10.0 << "usd"
                                    << "$10.00";
        // Still below 10, so 9.87654 is rounded to four decimals, 9.8765.
        QTest::newRow("euro") << 9.87654 << "eur"
                              << "€9.8765";
        QTest::newRow("franc by its code") << 12.0 << "chf"
                                           << "CHF12.00";
    }
    void pricesAndChangesAreFormatted()
    {
        QFETCH(double, price);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        // The locale is fixed, so the thousands comma and decimal point do not depend on the
        // machine running the test.
        QCOMPARE(CryptoPrices::formatPrice(price, currency,
                                           QLocale(QLocale::English, QLocale::UnitedStates)),
                 text);
    }

    // The sign comes from the value before rounding: -0.04 rounds to zero yet keeps its minus.
    // Zero itself gets a plus.
    void changesAreSigned_data()
    {
        QTest::addColumn<double>("change");
        QTest::addColumn<QString>("text");
        QTest::newRow("small negative") << -0.04 << "-0.0%";
        QTest::newRow("zero") << 0.0 << "+0.0%";
        QTest::newRow("positive") << 2.345 << "+2.3%";
        QTest::newRow("large negative") << -12.96 << "-13.0%";
    }
    void changesAreSigned()
    {
        QFETCH(double, change);
        QFETCH(QString, text);
        QCOMPARE(CryptoPrices::formatChange(change), text);
    }

    // Two kinds of bad answer are kept apart. If the body as a whole is unreadable, decode returns
    // no value; if just one entry is unusable, that coin is left out and the rest stands, so a row
    // can decode and still be empty.
    void answersAreDecodedTolerantly_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QStringList>("rows"); // "id price change"
        const QStringList ids{"bitcoin", "ethereum", "solana"};
        // The body names solana first, but the result follows the order of the requested ids.
        // Ethereum is absent from the answer and simply gets no row.
        QTest::newRow("complete")
            << QByteArray(R"({"solana":{"usd":0.5,"usd_24h_change":1},"bitcoin":{"usd":64000,)"
                          R"("usd_24h_change":-2.5}})")
            << true << QStringList{"bitcoin 64000 -2.5", "solana 0.5 1"};
        QTest::newRow("change missing is 0")
            << QByteArray(R"({"ethereum":{"usd":3000}})") << true << QStringList{"ethereum 3000 0"};
        QTest::newRow("price of another currency only")
            << QByteArray(R"({"bitcoin":{"eur":60000}})") << true << QStringList{};
        QTest::newRow("price as text")
            << QByteArray(R"({"bitcoin":{"usd":"64000"}})") << true << QStringList{};
        QTest::newRow("entry not an object")
            << QByteArray(R"({"bitcoin":[1,2]})") << true << QStringList{};
        // Qt's reader refuses numbers beyond a double's range: the answer is unreadable.
        QTest::newRow("overflowing number")
            << QByteArray(R"({"bitcoin":{"usd":1e400},"solana":{"usd":2}})") << false
            << QStringList{};
        // A null price drops the coin, as there is nothing to show, while a null change counts as
        // 0 just like a missing one.
        QTest::newRow("null and negative zero")
            << QByteArray(R"({"bitcoin":{"usd":null},"solana":{"usd":-0.0,"usd_24h_change":null}})")
            << true << QStringList{"solana 0 0"};
        QTest::newRow("NaN is not JSON")
            << QByteArray(R"({"bitcoin":{"usd":NaN}})") << false << QStringList{};
        QTest::newRow("truncated")
            << QByteArray(R"({"bitcoin":{"usd":64)") << false << QStringList{};
        QTest::newRow("array") << QByteArray("[1,2]") << false << QStringList{};
        // The length is given because the first byte is zero; without it the array would end there
        // and repeat the empty case.
        QTest::newRow("binary") << QByteArray("\x00\xff\x10", 3) << false << QStringList{};
        QTest::newRow("empty") << QByteArray() << false << QStringList{};
    }
    void answersAreDecodedTolerantly()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        QFETCH(QStringList, rows);
        const auto prices = CryptoPrices::decode(body, {"bitcoin", "ethereum", "solana"}, "usd");
        QCOMPARE(prices.has_value(), decodes);
        QStringList seen;
        // An answer that did not decode is treated as an empty list, so the rows can be compared
        // in both cases.
        for (const CoinPrice& p : prices.value_or(QList<CoinPrice>()))
            seen.append(QStringLiteral("%1 %2 %3").arg(p.id).arg(p.price).arg(p.change));
        QCOMPARE(seen, rows);
    }

    // Follows one configuration from the typed text to the request and back to the shown prices.
    // "Solana" and "EUR" go out in lower case, without the spaces after the commas.
    void requestCarriesTheIdsInOrder()
    {
        auto model = make(QStringLiteral("Solana, bitcoin, nosuchcoin"), QStringLiteral("EUR"));
        CryptoView view(model, m_net.get());
        view.resize(240, 160);
        view.show();
        // Three coins are asked for but two come back, since the server has no price for
        // nosuchcoin. That gap is no failure, so the status text below stays empty.
        QTRY_COMPARE_WITH_TIMEOUT(view.feed().prices().size(), 2, 10000);
        QCOMPARE(view.feed().prices().at(0).id, QStringLiteral("solana"));
        QCOMPARE(view.feed().prices().at(1).id, QStringLiteral("bitcoin"));
        QCOMPARE(view.statusText(), QString());
        const QList<SeenRequest> seen = m_server.takeRequests(1);
        QCOMPARE(seen.size(), 1);
        // Compares the whole request line, so the order of the parameters and the unescaped commas
        // between ids are fixed as well.
        QCOMPARE(seen.at(0).line,
                 QStringLiteral("GET /api/v3/simple/price?ids=solana,bitcoin,nosuchcoin"
                                "&vs_currencies=eur&include_24hr_change=true HTTP/1.1"));
        // The header is compared as a list, so a second User-Agent value would fail the test too.
        QCOMPARE(seen.at(0).header(QStringLiteral("User-Agent")), QStringList{"Tessaly"});
    }

    // The coin id makes the test server give the faulty answer its row describes. The exception is
    // "bad!id", which sanitising removes, leaving nothing to ask for.
    void failuresKeepShownPrices_data()
    {
        QTest::addColumn<QString>("badCoins");
        QTest::newRow("truncated answer") << QStringLiteral("truncated");
        QTest::newRow("NaN answer") << QStringLiteral("nan");
        QTest::newRow("wrong types") << QStringLiteral("wrongtype");
        QTest::newRow("answer too large") << QStringLiteral("huge");
        QTest::newRow("unknown coins only") << QStringLiteral("nosuchcoin");
        QTest::newRow("no valid id, no request") << QStringLiteral("bad!id");
    }
    void failuresKeepShownPrices()
    {
        QFETCH(QString, badCoins);
        auto model = make(badCoins);
        // The view is never shown here: being constructed is enough for its feed to make the first
        // attempt.
        CryptoView view(model, m_net.get());
        QTRY_VERIFY_WITH_TIMEOUT(view.feed().failed(), 10000);
        QCOMPARE(view.statusText(), QStringLiteral("Couldn't load prices"));
        QVERIFY(view.feed().prices().isEmpty());
        // With no valid id left the feed must report failure by itself, without having contacted
        // the server.
        if (badCoins == QStringLiteral("bad!id"))
            QCOMPARE(m_server.takeRequests().size(), 0);
    }

    void networkOffCountsAsFailureAndSendsNothing()
    {
        auto model = make(QStringLiteral("bitcoin"));
        CryptoView view(model, m_net.get());
        QTRY_COMPARE_WITH_TIMEOUT(view.feed().prices().size(), 1, 10000);
        // Takes the first request off the record, so the count of 0 at the end speaks for the time
        // with the switch off.
        QCOMPARE(m_server.takeRequests(1).size(), 1);

        m_store->setAllowNetwork(false);
        // The feed is handed a time 301 seconds ahead, just past the 300 second interval, so the
        // refresh is due without waiting.
        view.feed().poll(QDateTime::currentDateTime().addSecs(301));
        QTRY_VERIFY_WITH_TIMEOUT(view.feed().failed(), 10000);
        QCOMPARE(view.feed().prices().size(), 1); // shown prices stay
        // The failure text is for a widget with nothing to show; while old prices are on display,
        // failed() is true and the text stays empty.
        QCOMPARE(view.statusText(), QString());

        // A new widget with the switch off shows the failure text and asks nobody.
        auto fresh = make(QStringLiteral("ethereum"));
        CryptoView off(fresh, m_net.get());
        QTRY_VERIFY_WITH_TIMEOUT(off.feed().failed(), 10000);
        QCOMPARE(off.statusText(), QStringLiteral("Couldn't load prices"));
        QCOMPARE(m_server.takeRequests().size(), 0);
    }

    void hiddenWidgetWithPricesMakesNoRequests()
    {
        auto model = make(QStringLiteral("bitcoin,ethereum"));
        CryptoView view(model, m_net.get());
        QTRY_COMPARE_WITH_TIMEOUT(view.feed().prices().size(), 2, 10000);
        QCOMPARE(m_server.takeRequests(1).size(), 1);

        model->setVisible(false);
        // Each of these times is at or past the interval, so it is the hidden state that holds the
        // requests back, not the clock.
        for (int minutes : {5, 20, 600})
            view.feed().poll(QDateTime::currentDateTime().addSecs(minutes * 60));
        QCOMPARE(view.feed().requestsSent(), 1);

        // Back on screen, the overdue request goes out at once.
        model->setVisible(true);
        // This time lies earlier than the last hidden polls. It is still due because those polls
        // sent nothing and so must not have moved the time of the last request.
        view.feed().poll(QDateTime::currentDateTime().addSecs(301));
        QCOMPARE(view.feed().requestsSent(), 2);
        QCOMPARE(m_server.takeRequests(1).size(), 1);
    }

    // The counterpart of the test above: hiding stops refreshes, but not the first load. The model
    // is hidden before the view exists, so the view never sees it on screen.
    void hiddenWidgetWithoutPricesStillFetches()
    {
        WidgetItem item;
        item.kind = WidgetKind::crypto;
        item.config = {{"coins", ConfigValue("solana")}};
        auto model = std::make_shared<WidgetModel>(item);
        model->setVisible(false);
        CryptoView view(model, m_net.get());
        QTRY_COMPARE_WITH_TIMEOUT(view.feed().prices().size(), 1, 10000);
        QCOMPARE(m_server.takeRequests(1).size(), 1);
    }

    // A covered widget keeps its ticks only while it has no prices, since an empty feed still has
    // to retry. Once prices are there, the ticks stop.
    void coveredWidgetKeepsAskingOnlyWithoutPrices_data()
    {
        QTest::addColumn<bool>("allowNetwork");
        QTest::addColumn<bool>("ticksWhileCovered");
        QTest::newRow("no prices (internet off)") << false << true;
        QTest::newRow("prices shown") << true << false;
    }
    void coveredWidgetKeepsAskingOnlyWithoutPrices()
    {
        QFETCH(bool, allowNetwork);
        QFETCH(bool, ticksWhileCovered);
        m_store->setAllowNetwork(allowNetwork);
        auto model = make(QStringLiteral("bitcoin"));
        CryptoView view(model, m_net.get());
        view.show();
        // Waits until the first attempt has ended one way or the other. Looking earlier would find
        // an empty list in both rows.
        QTRY_VERIFY_WITH_TIMEOUT(!view.feed().inFlight() &&
                                     (view.feed().failed() || !view.feed().prices().isEmpty()),
                                 10000);
        QCOMPARE(view.feed().prices().isEmpty(), !allowNetwork);
        model->setVisible(false); // covered
        auto* ticks = view.findChild<WidgetTicks*>();
        // The ticks object is looked up among the view's children; this check ends the test before
        // a null pointer could be used.
        QVERIFY(ticks);
        // The seconds reach the feed, whose rule asks again every 5 minutes while empty.
        QCOMPARE(ticks->isActive(), ticksWhileCovered);
        m_server.takeRequests();
    }

    void refreshesEveryFiveMinutes()
    {
        const QDateTime t0 = QDateTime::currentDateTime();
        // The flags stand for being on screen and having prices. With no earlier request, a
        // refresh is due at once.
        QVERIFY(CryptoFeed::isDue(true, true, std::nullopt, t0));
        // The interval includes its end: 299 seconds are too early and 300 are enough.
        QVERIFY(!CryptoFeed::isDue(true, true, t0, t0.addSecs(299)));
        QVERIFY(CryptoFeed::isDue(true, true, t0, t0.addSecs(300)));
        // Off screen with prices, even ten intervals do not make a request due; without prices the
        // usual 300 seconds apply.
        QVERIFY(!CryptoFeed::isDue(false, true, t0, t0.addSecs(3000)));
        QVERIFY(CryptoFeed::isDue(false, false, t0, t0.addSecs(300)));
    }
};

// Creates the application object with the event loop that the views, the timed waits and the
// network replies depend on.
QTEST_MAIN(TestCryptoWidget)
#include "tst_cryptowidget.moc"
