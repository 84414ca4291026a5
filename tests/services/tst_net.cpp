#include "AppStore.h"
#include "Net.h"
#include "NetTestAccess.h"
#include "NetTransport.h"
#include "NetTransportLoader.h"
#include "TestHttpsServer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(std::optional<NetFailure>)

namespace {
bool networkLibraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Network");
}
} // namespace

class NetTest final : public QObject {
    Q_OBJECT

private:
    std::optional<NetResult<QByteArray>> get(Net& net, const QString& pathOrUrl)
    {
        const QUrl url =
            pathOrUrl.startsWith(QLatin1Char('/'))
                ? QUrl(QStringLiteral("https://localhost:%1%2").arg(m_server.port()).arg(pathOrUrl))
                : QUrl(pathOrUrl);
        std::optional<NetResult<QByteArray>> result;
        net.fetch(url, this, [&](NetResult<QByteArray> r) { result = std::move(r); });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 25000); }();
        return result;
    }

    QTemporaryDir m_data;
    std::unique_ptr<AppStore> m_store;
    TestHttpsServer m_server;
    std::unique_ptr<Net> m_net;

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
        m_server.takeRequests();
    }

    // First of the fetching tests: nothing before it may have loaded the network plugin.
    void networkLibraryOnlyForAnAllowedRequest()
    {
        QVERIFY(!networkLibraryMapped());
        m_store->setAllowNetwork(false);
        QCOMPARE(get(*m_net, QStringLiteral("/size/1"))->error(),
                 NetError::from(NetFailure::disabled()));
        m_store->setAllowNetwork(true);
        QCOMPARE(get(*m_net, QStringLiteral("https://example.org/"))->error(),
                 NetError::from(NetFailure::hostNotAllowed()));
        QCOMPARE(get(*m_net, QStringLiteral("http://localhost/"))->error(),
                 NetError::from(NetFailure::insecure()));
        QVERIFY(!m_net->fetchArtwork(QUrl(QStringLiteral("https://example.org/a.jpg")), 100, this,
                                     [](NetResult<QByteArray>) {}));
        QTest::qWait(0);
        QVERIFY(!networkLibraryMapped());
        QVERIFY(get(*m_net, QStringLiteral("/size/3"))->ok());
        QVERIFY(networkLibraryMapped());
    }

    void missingPluginFailsTheRequest_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: no file at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("not installed") << QByteArray() << "is not installed";
        QTest::newRow("not a plugin") << QByteArray("text") << "could not be loaded";
    }

    void missingPluginFailsTheRequest()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        const QString file = m_data.filePath(QStringLiteral("tessaly-net.so"));
        QFile::remove(file);
        if (!contents.isEmpty()) {
            QFile plugin(file);
            QVERIFY(plugin.open(QIODevice::WriteOnly));
            plugin.write(contents);
        }
        Net net(*m_store,
                NetTestAccess::endpoints(QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                         QStringLiteral("prices.invalid"), m_server.port(),
                                         m_server.certificates()),
                {file});
        const auto result = get(net, QStringLiteral("/size/3"));
        QCOMPARE(result->error(), NetError::from(NetFailure::noTransport()));
        QVERIFY2(net.transportFailure().contains(reason), qPrintable(net.transportFailure()));
        QVERIFY(m_server.takeRequests().isEmpty());
    }

    void productionHosts()
    {
        Net production(*m_store);
        QCOMPARE(production.allowedHosts(),
                 QSet<QString>({QStringLiteral("api.open-meteo.com"),
                                QStringLiteral("geocoding-api.open-meteo.com"),
                                QStringLiteral("api.coingecko.com")}));
        QVERIFY(production.endpoints().extraCertificates().isEmpty());
        QCOMPARE(production.endpoints().port(), -1);
    }

    void check_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<NetFailure>>("expected");
        const std::optional<NetFailure> pass;
        QTest::newRow("allowed") << true << "https://api.open-meteo.com/v1/forecast" << pass;
        QTest::newRow("upper-case host")
            << true << "https://API.OPEN-METEO.COM/v1/forecast" << pass;
        QTest::newRow("upper-case scheme") << true << "HTTPS://api.coingecko.com/x" << pass;
        QTest::newRow("switched off, http")
            << false << "http://api.open-meteo.com/" << std::optional(NetFailure::disabled());
        QTest::newRow("switched off, other host")
            << false << "https://example.org/" << std::optional(NetFailure::disabled());
        QTest::newRow("plain http")
            << true << "http://api.open-meteo.com/" << std::optional(NetFailure::insecure());
        QTest::newRow("no scheme")
            << true << "api.open-meteo.com/v1" << std::optional(NetFailure::insecure());
        QTest::newRow("ftp, other host")
            << true << "ftp://example.org/" << std::optional(NetFailure::insecure());
        QTest::newRow("sub-domain") << true << "https://www.api.open-meteo.com/"
                                    << std::optional(NetFailure::hostNotAllowed());
        QTest::newRow("suffix lookalike") << true << "https://evilapi.open-meteo.com/"
                                          << std::optional(NetFailure::hostNotAllowed());
        QTest::newRow("no host") << true << "https:///v1/forecast"
                                 << std::optional(NetFailure::hostNotAllowed());
        QTest::newRow("artwork host is not a service")
            << true << "https://i.scdn.co/image/1" << std::optional(NetFailure::hostNotAllowed());
    }

    void check()
    {
        QFETCH(bool, allow);
        QFETCH(QString, url);
        QFETCH(std::optional<NetFailure>, expected);
        m_store->setAllowNetwork(allow);
        Net production(*m_store);
        QCOMPARE(production.check(QUrl(url)), expected);
    }

    void switchIsReadAtCallTime()
    {
        Net production(*m_store);
        const QUrl url(QStringLiteral("https://api.open-meteo.com/"));
        QCOMPARE(production.check(url), std::nullopt);
        m_store->setAllowNetwork(false);
        QCOMPARE(production.check(url), std::optional(NetFailure::disabled()));
        m_store->setAllowNetwork(true);
        QCOMPARE(production.check(url), std::nullopt);
    }

    void failedCheckSendsNothing()
    {
        m_store->setAllowNetwork(false);
        auto result = get(*m_net, QStringLiteral("/size/10"));
        QVERIFY(!result->ok());
        QCOMPARE(result->error(), NetError::from(NetFailure::disabled()));
        m_store->setAllowNetwork(true);
        result = get(*m_net, QStringLiteral("https://127.0.0.2:%1/size/10").arg(m_server.port()));
        QCOMPARE(result->error(), NetError::from(NetFailure::hostNotAllowed()));
        // The next request the server sees is the allowed one.
        QVERIFY(get(*m_net, QStringLiteral("/size/3"))->ok());
        const auto seen = m_server.takeRequests(1);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().line, QStringLiteral("GET /size/3 HTTP/1.1"));
    }

    void status_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("ok");
        QTest::newRow("199") << 199 << false;
        QTest::newRow("200") << 200 << true;
        QTest::newRow("299") << 299 << true;
        QTest::newRow("304") << 304 << false;
        QTest::newRow("404") << 404 << false;
        QTest::newRow("500") << 500 << false;
    }

    void status()
    {
        QFETCH(int, code);
        QFETCH(bool, ok);
        const auto result = get(*m_net, QStringLiteral("/status/%1").arg(code));
        QCOMPARE(result->ok(), ok);
        if (ok)
            QCOMPARE(result->value(), QByteArray("status"));
        else
            QCOMPARE(result->error(), NetError::from(NetFailure::badStatus(code)));
    }

    void bodyLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty") << 0 << true;
        QTest::newRow("exactly the limit") << 2000000 << true;
        QTest::newRow("one byte over") << 2000001 << false;
        QTest::newRow("far over") << 6000000 << false;
    }

    void bodyLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, ok);
        const auto result = get(*m_net, QStringLiteral("/size/%1").arg(size));
        QCOMPARE(result->ok(), ok);
        if (ok)
            QCOMPARE(result->value(), QByteArray(size, 'a'));
        else
            QCOMPARE(result->error(), NetError::from(NetFailure::tooLarge()));
    }

    void headersAndCookies()
    {
        QVERIFY(get(*m_net, QStringLiteral("/cookie"))->ok());
        QVERIFY(get(*m_net, QStringLiteral("/size/1"))->ok());
        const auto seen = m_server.takeRequests(2);
        QCOMPARE(seen.size(), 2);
        for (const SeenRequest& request : seen) {
            QCOMPARE(request.header(QStringLiteral("User-Agent")),
                     QStringList{QStringLiteral("Tessaly")});
            QVERIFY(request.header(QStringLiteral("Cookie")).isEmpty());
            QVERIFY(request.header(QStringLiteral("If-Modified-Since")).isEmpty());
            QVERIFY(request.header(QStringLiteral("If-None-Match")).isEmpty());
        }
    }

    void redirectIsNotFollowed()
    {
        const auto result = get(*m_net, QStringLiteral("/redirect"));
        QCOMPARE(result->error(), NetError::from(NetFailure::badStatus(302)));
        const auto seen = m_server.takeRequests(1);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().line, QStringLiteral("GET /redirect HTTP/1.1"));
    }

    void randomBytesArePassedThrough()
    {
        const auto result = get(*m_net, QStringLiteral("/random/5000"));
        QVERIFY(result->ok());
        QCOMPARE(result->value().size(), 5000);
    }

    void untrustedCertificateFails()
    {
        Net strict(*m_store, NetTestAccess::endpoints(
                                 QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("prices.invalid"), m_server.port(), {}));
        const auto result = get(strict, QStringLiteral("/size/1"));
        QVERIFY(!result->ok());
        QCOMPARE(result->error().kind, NetError::Kind::transport);
        QCOMPARE(result->error().transport, NetError::Transport::tlsHandshakeFailed);
    }

    // What a replaced picture relies on: a transfer deleted while running never answers, and
    // one that answered deletes itself.
    void cancelledTransferNeverAnswers()
    {
        NetTransportLoader loader(
            NetTransportLoader::standardCandidates(QCoreApplication::applicationDirPath()));
        NetTransport* transport = loader.transport();
        QVERIFY2(transport, qPrintable(loader.failure()));
        NetRequest request;
        request.url = QUrl(QStringLiteral("https://localhost:%1/size/10").arg(m_server.port()));
        request.bodyLimit = 100;
        request.idleTimeoutMs = Net::idleTimeoutMs;
        request.extraCertificates = m_server.certificates();

        std::optional<NetResult<QByteArray>> answer;
        const QPointer<QObject> answered =
            transport->get(request, [&](NetResult<QByteArray> r) { answer = std::move(r); });
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 25000);
        QCOMPARE(answer->value(), QByteArray(10, 'a'));
        QTRY_VERIFY(!answered);

        int cancelledAnswers = 0;
        QPointer<QObject> cancelled =
            transport->get(request, [&](NetResult<QByteArray>) { ++cancelledAnswers; });
        QVERIFY(cancelled);
        delete cancelled.data();
        QTest::qWait(300);
        QCOMPARE(cancelledAnswers, 0);
    }

    void artwork_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("exact host") << "https://i.scdn.co/image/ab67" << true;
        QTest::newRow("exact host, capitals") << "HTTPS://I.SCDN.CO/image/ab67" << true;
        QTest::newRow("cdn sub-domain") << "https://mosaic.scdn.co/640/x" << true;
        QTest::newRow("deep cdn sub-domain") << "https://a.b.spotifycdn.com/x" << true;
        QTest::newRow("plain http") << "http://i.scdn.co/image/ab67" << false;
        QTest::newRow("suffix without dot") << "https://scdn.co/x" << false;
        QTest::newRow("other suffix without dot") << "https://spotifycdn.com/x" << false;
        QTest::newRow("lookalike") << "https://evilscdn.co/x" << false;
        QTest::newRow("other host") << "https://example.org/a.jpg" << false;
        QTest::newRow("local file") << "file:///tmp/a.jpg" << false;
        QTest::newRow("no host") << "https:///x" << false;
    }

    void artwork()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(Net::isAllowedArtworkURL(QUrl(url)), allowed);
    }
};

QTEST_GUILESS_MAIN(NetTest)
#include "tst_net.moc"
