#include "AppStore.h"
#include "NowPlaying.h"
#include "NowPlayingState.h"
#include "FakeMprisPlayer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

namespace {

using FakeMpris::path;

/// Counts the PropertiesChanged signals that reach a connection.
class SignalCounter final : public QObject {
    Q_OBJECT
public:
    int count = 0;
public Q_SLOTS:
    void record(const QDBusMessage&) { ++count; }
};

} // namespace

class NowPlayingTest final : public QObject {
    Q_OBJECT

private:
    QProcess m_daemon;
    QString m_address;
    QTemporaryDir m_data;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<FakePlayer> m_alpha;
    std::unique_ptr<FakePlayer> m_beta;
    std::unique_ptr<NowPlaying> m_service;
    QList<std::optional<QString>> m_opened;
    int m_connections = 0;

    QDBusConnection serviceBus()
    {
        return QDBusConnection(QStringLiteral("service-%1").arg(m_connections));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A private session bus of our own: nothing here touches the user's.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=" TESSALY_TEST_BUS_CONFIG),
                        QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        QVERIFY(m_daemon.waitForStarted(10000));
        while (!m_daemon.canReadLine())
            QVERIFY(m_daemon.waitForReadyRead(10000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(m_address.startsWith(QLatin1String("unix:")));
        m_store = std::make_unique<AppStore>(m_data.path());
    }

    void cleanupTestCase()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    void init()
    {
        m_store->setAllowNetwork(true);
        m_alpha = std::make_unique<FakePlayer>(m_address, QStringLiteral("alpha"));
        m_beta = std::make_unique<FakePlayer>(m_address, QStringLiteral("beta"));
        QVERIFY(m_alpha->connected() && m_beta->connected());
        ++m_connections;
        QDBusConnection bus = QDBusConnection::connectToBus(
            m_address, QStringLiteral("service-%1").arg(m_connections));
        QVERIFY(bus.isConnected());
        m_service = std::make_unique<NowPlaying>(*m_store, bus);
        m_opened.clear();
        m_service->setOpener(
            [this](const std::optional<QString>& player) { m_opened.append(player); });
    }

    void cleanup()
    {
        m_service.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("service-%1").arg(m_connections));
        m_alpha.reset();
        m_beta.reset();
    }

    void aPlayingPlayerWins()
    {
        m_alpha->properties = track(QStringLiteral("Paused"), QStringLiteral("Alpha song"));
        m_beta->properties =
            track(QStringLiteral("Playing"), QStringLiteral("Beta song"),
                  {QStringLiteral("B1"), QStringLiteral("B2")}, QStringLiteral("Beta album"));
        m_service->retain();
        QTRY_COMPARE(m_service->title(), QStringLiteral("Beta song"));
        QCOMPARE(m_service->artist(), QStringLiteral("B1, B2"));
        QCOMPARE(m_service->album(), QStringLiteral("Beta album"));
        QVERIFY(m_service->isPlaying());
        QCOMPARE(m_service->player(), std::optional(QStringLiteral("org.mpris.MediaPlayer2.beta")));

        // The paused player's news is ignored while the other plays.
        m_alpha->change(track(QStringLiteral("Paused"), QStringLiteral("Alpha next")));
        m_beta->change(track(QStringLiteral("Playing"), QStringLiteral("Beta next")));
        QTRY_COMPARE(m_service->title(), QStringLiteral("Beta next"));
        QCOMPARE(m_service->player(), std::optional(QStringLiteral("org.mpris.MediaPlayer2.beta")));

        // Once it pauses, the other player's report is taken.
        m_beta->change(track(QStringLiteral("Paused"), QStringLiteral("Beta next")));
        QTRY_VERIFY(!m_service->isPlaying());
        m_alpha->change(track(QStringLiteral("Paused"), QStringLiteral("Alpha third")));
        QTRY_COMPARE(m_service->title(), QStringLiteral("Alpha third"));
        QCOMPARE(m_service->player(),
                 std::optional(QStringLiteral("org.mpris.MediaPlayer2.alpha")));
        QCOMPARE(m_service->artist(), QString());
    }

    void withNobodyPlayingTheLastAnswerIsShown()
    {
        m_alpha->properties = track(QStringLiteral("Paused"), QStringLiteral("Alpha song"));
        m_beta->properties = track(QStringLiteral("Paused"), QStringLiteral("Beta song"));
        m_service->retain();
        QTRY_COMPARE(m_service->title(), QStringLiteral("Beta song"));
        QVERIFY(!m_service->isPlaying());
    }

    void stoppedClearsTheFields()
    {
        m_beta->properties =
            track(QStringLiteral("Playing"), QStringLiteral("Song"), {QStringLiteral("Artist")},
                  QStringLiteral("Album"), QStringLiteral("https://i.scdn.co/image/ab67"));
        m_service->retain();
        QTRY_COMPARE(m_service->title(), QStringLiteral("Song"));
        QCOMPARE(m_service->artworkURL(),
                 std::optional(QUrl(QStringLiteral("https://i.scdn.co/image/ab67"))));
        m_beta->change(track(QStringLiteral("Stopped"), QStringLiteral("Song"),
                             {QStringLiteral("Artist")}, QStringLiteral("Album"),
                             QStringLiteral("https://i.scdn.co/image/ab67")));
        QTRY_COMPARE(m_service->title(), QString());
        QCOMPARE(m_service->artist(), QString());
        QCOMPARE(m_service->album(), QString());
        QCOMPARE(m_service->artworkURL(), std::nullopt);
        QVERIFY(!m_service->isPlaying());
    }

    void textsAreCut()
    {
        const QString emoji =
            QString::fromUtf8("\xF0\x9F\x8E\xB5"); // one character, two UTF-16 units
        const QString longTitle = QString(299, QLatin1Char('t')) + emoji + QStringLiteral("tail");
        m_beta->properties =
            track(QStringLiteral("Playing"), longTitle, {QString(400, QLatin1Char('a'))},
                  QString(301, QLatin1Char('b')));
        m_service->retain();
        QTRY_VERIFY(m_service->player().has_value());
        QCOMPARE(m_service->title(), QString(299, QLatin1Char('t')) + emoji);
        QCOMPARE(m_service->artist(), QString(300, QLatin1Char('a')));
        QCOMPARE(m_service->album(), QString(300, QLatin1Char('b')));
    }

    void commandsReachThePlayer_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("method");
        QTest::newRow("playpause") << "playpause"
                                   << "PlayPause";
        QTest::newRow("next") << "next track"
                              << "Next";
        QTest::newRow("previous") << "previous track"
                                  << "Previous";
    }

    void commandsReachThePlayer()
    {
        QFETCH(QString, command);
        QFETCH(QString, method);
        m_alpha->properties = track(QStringLiteral("Paused"), QStringLiteral("Alpha"));
        m_beta->properties = track(QStringLiteral("Playing"), QStringLiteral("Beta"));
        m_service->retain();
        QTRY_COMPARE(m_service->title(), QStringLiteral("Beta"));
        m_service->send(command);
        QTRY_COMPARE(m_beta->calls, QStringList{method});
        QVERIFY(m_alpha->calls.isEmpty());
        if (method == QLatin1String("PlayPause")) {
            // The poll after the command sees the player paused; nobody plays, so the last
            // answer (beta, named last) stays shown.
            QTRY_VERIFY(!m_service->isPlaying());
            QCOMPARE(m_service->title(), QStringLiteral("Beta"));
        }
    }

    void otherCommandsSendNothing()
    {
        m_beta->properties = track(QStringLiteral("Playing"), QStringLiteral("Beta"));
        m_service->retain();
        QTRY_COMPARE(m_service->title(), QStringLiteral("Beta"));
        for (const QString& command : {QStringLiteral("stop"), QStringLiteral("PlayPause"),
                                       QString(), QStringLiteral("playpause; quit")})
            m_service->send(command);
        m_service->send(QStringLiteral("next track")); // a command that does go out, to wait for
        QTRY_COMPARE(m_beta->calls, QStringList{QStringLiteral("Next")});
    }

    void noPlayerOpensOne()
    {
        m_alpha.reset();
        m_beta.reset();
        m_service->send(QStringLiteral("playpause"));
        QTRY_COMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first(), std::nullopt);
    }

    // When the shown player leaves the bus its state goes: what the remaining players say is
    // shown, or nothing.
    void aPlayerThatQuitsIsForgotten_data()
    {
        QTest::addColumn<bool>("otherRuns");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<QString>>("player");
        QTest::newRow("the only player") << false << QString() << std::optional<QString>();
        QTest::newRow("another remains")
            << true << QStringLiteral("Alpha")
            << std::optional(QStringLiteral("org.mpris.MediaPlayer2.alpha"));
    }

    void aPlayerThatQuitsIsForgotten()
    {
        QFETCH(bool, otherRuns);
        QFETCH(QString, title);
        QFETCH(std::optional<QString>, player);
        if (otherRuns)
            m_alpha->properties = track(QStringLiteral("Paused"), QStringLiteral("Alpha"));
        else
            m_alpha.reset();
        m_beta->properties = track(QStringLiteral("Playing"), QStringLiteral("Beta"));
        m_service->retain();
        QTRY_COMPARE(m_service->title(), QStringLiteral("Beta"));
        QVERIFY(m_service->isPlaying());
        m_beta.reset();
        QTRY_COMPARE(m_service->player(), player);
        QCOMPARE(m_service->title(), title);
        QVERIFY(!m_service->isPlaying());
    }

    // A command for a player that quit while nobody listened opens one, as with no player.
    void aCommandForAPlayerThatQuitOpensOne()
    {
        m_alpha.reset();
        m_beta->properties = track(QStringLiteral("Playing"), QStringLiteral("Beta"));
        m_service->retain();
        QTRY_COMPARE(m_service->title(), QStringLiteral("Beta"));
        m_service->release();
        m_beta.reset();
        m_service->send(QStringLiteral("playpause"));
        QTRY_COMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first(), std::nullopt);
        QCOMPARE(m_service->title(), QString());
    }

    void commandWithoutAKnownPlayerGoesToARunningOne()
    {
        m_alpha->properties = track(QStringLiteral("Paused"), QStringLiteral("Alpha"));
        m_beta->properties = track(QStringLiteral("Stopped"), QString());
        m_service->send(QStringLiteral("next track"));
        QTRY_COMPARE(m_alpha->calls, QStringList{QStringLiteral("Next")});
        QVERIFY(m_opened.isEmpty());
    }

    void artworkEndToEnd()
    {
        m_store->setAllowNetwork(false);
        m_beta->properties = track(QStringLiteral("Playing"), QStringLiteral("Song"), {}, {},
                                   QStringLiteral("https://i.scdn.co/image/1"));
        m_service->retain();
        QTRY_COMPARE(m_service->title(), QStringLiteral("Song"));
        QCOMPARE(m_service->artworkURL(), std::nullopt);
        m_beta->change(track(QStringLiteral("Playing"), QStringLiteral("Local"), {}, {},
                             QStringLiteral("file:///home/user/.cache/cover.png")));
        QTRY_COMPARE(m_service->title(), QStringLiteral("Local"));
        QCOMPARE(m_service->artworkURL(),
                 std::optional(QUrl(QStringLiteral("file:///home/user/.cache/cover.png"))));
    }

    void artworkRule_data()
    {
        QTest::addColumn<QString>("artUrl");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("shown");
        QTest::newRow("artwork host") << "https://i.scdn.co/image/ab67" << true << true;
        QTest::newRow("cdn sub-domain") << "https://mosaic.scdn.co/640/a" << true << true;
        QTest::newRow("network off") << "https://i.scdn.co/image/ab67" << false << false;
        QTest::newRow("plain http") << "http://i.scdn.co/image/ab67" << true << false;
        QTest::newRow("other host") << "https://images.example.com/a.jpg" << true << false;
        QTest::newRow("local file, network off") << "file:///tmp/cover.jpg" << false << true;
        QTest::newRow("remote file host") << "file://server/share/cover.jpg" << true << false;
        QTest::newRow("data url") << "data:image/png;base64,AAAA" << true << false;
        QTest::newRow("not a url") << "::::" << true << false;
    }

    void artworkRule()
    {
        QFETCH(QString, artUrl);
        QFETCH(bool, network);
        QFETCH(bool, shown);
        QCOMPARE(NowPlayingState::artwork(artUrl, network).has_value(), shown);
    }

    void handleRules()
    {
        NowPlayingState state;
        PlayerReport report;
        report.status = QStringLiteral("Playing");
        report.title = QStringLiteral("A");
        report.artist = QStringLiteral("X");
        report.album = QStringLiteral("Y");
        state.handle(report, QStringLiteral("p1"), true);
        // A report without a title keeps the title and empties what is missing.
        PlayerReport untitled;
        untitled.status = QStringLiteral("Paused");
        state.handle(untitled, QStringLiteral("p1"), true);
        QCOMPARE(state.title, QStringLiteral("A"));
        QCOMPARE(state.artist, QString());
        QCOMPARE(state.album, QString());
        QVERIFY(!state.isPlaying);
    }

    void wrongTypesAreIgnored()
    {
        m_beta->properties =
            track(QStringLiteral("Playing"), QStringLiteral("Good"), {QStringLiteral("Artist")});
        m_service->retain();
        QTRY_COMPARE(m_service->title(), QStringLiteral("Good"));

        // Metadata of the wrong types: title kept, artist and album emptied, status unknown.
        QVariantMap bad{
            {QStringLiteral("PlaybackStatus"), 7},
            {QStringLiteral("Metadata"),
             QVariantMap{{QStringLiteral("xesam:title"), 42},
                         {QStringLiteral("xesam:artist"), QVariant::fromValue(QList<int>{1, 2})},
                         {QStringLiteral("xesam:album"), true},
                         {QStringLiteral("mpris:artUrl"), 3.5}}}};
        m_beta->change(bad);
        QTRY_VERIFY(!m_service->isPlaying());
        QCOMPARE(m_service->title(), QStringLiteral("Good"));
        QCOMPARE(m_service->artist(), QString());

        m_beta->change({{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
                        {QStringLiteral("Metadata"), QStringLiteral("not a map")}});
        QTRY_VERIFY(m_service->isPlaying());
        QCOMPARE(m_service->title(), QStringLiteral("Good"));

        // A GetAll answer that is not a property map changes nothing, nor does the paused
        // player's news. Both players have answered before a last good report is sent; answers
        // are taken in the order they arrive, so once that report shows, theirs were handled.
        QSignalSpy titles(m_service.get(), &NowPlaying::titleChanged);
        QSignalSpy playing(m_service.get(), &NowPlaying::isPlayingChanged);
        const int betaAsked = m_beta->getAlls;
        const int alphaAsked = m_alpha->getAlls;
        m_beta->rawReply = QStringLiteral("garbage");
        m_beta->change(track(QStringLiteral("Stopped"), QStringLiteral("Never")));
        m_alpha->change(track(QStringLiteral("Paused"), QStringLiteral("Alpha")));
        QTRY_VERIFY(m_beta->getAlls > betaAsked && m_alpha->getAlls > alphaAsked);
        m_beta->rawReply = QVariant();
        m_beta->change(track(QStringLiteral("Playing"), QStringLiteral("Last")));
        QTRY_COMPARE(m_service->title(), QStringLiteral("Last"));
        QCOMPARE(titles.count(), 1);
        QCOMPARE(playing.count(), 0);
    }

    void referenceCounting()
    {
        m_beta->properties = track(QStringLiteral("Playing"), QStringLiteral("One"));
        m_service->retain();
        m_service->retain();
        QTRY_COMPARE(m_service->title(), QStringLiteral("One"));
        m_service->release();
        QVERIFY(m_service->isListening());
        m_beta->change(track(QStringLiteral("Playing"), QStringLiteral("Two")));
        QTRY_COMPARE(m_service->title(), QStringLiteral("Two"));
        m_service->release();
        m_service->release();
        QCOMPARE(m_service->refs(), 0);
        QVERIFY(!m_service->isListening());
        // The player's news still reaches the service's connection; the service no longer asks
        // for the whole picture. A question of our own on that connection goes out after any
        // the service would have sent, so when it is answered, beta has seen only ours.
        QDBusConnection bus = serviceBus();
        SignalCounter arrived;
        QVERIFY(bus.connect(QString(), path, QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("PropertiesChanged"), &arrived,
                            SLOT(record(QDBusMessage))));
        const int asked = m_beta->getAlls;
        m_beta->change(track(QStringLiteral("Playing"), QStringLiteral("Three")));
        QTRY_COMPARE(arrived.count, 1);
        QDBusMessage getAll = QDBusMessage::createMethodCall(
            QStringLiteral("org.mpris.MediaPlayer2.beta"), path,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
        getAll << QStringLiteral("org.mpris.MediaPlayer2.Player");
        const QDBusPendingCall ours = bus.asyncCall(getAll, 5000);
        QTRY_VERIFY(ours.isFinished());
        QVERIFY(!ours.isError());
        QCOMPARE(m_beta->getAlls.load(), asked + 1);
        QCOMPARE(m_service->title(), QStringLiteral("Two")); // fields survive; nothing followed
    }
};

QTEST_GUILESS_MAIN(NowPlayingTest)
#include "tst_nowplaying.moc"
