// The now playing widget against fake MPRIS players on a private session bus: its texts, its
// hold on the service, its buttons, and artwork from local files (a FIFO among them) and from
// addresses the artwork rule refuses.
#include "AppStore.h"
#include "ArtworkLoader.h"
#include "FakeMprisPlayer.h"
#include "Net.h"
#include "NowPlaying.h"
#include "NowPlayingText.h"
#include "NowPlayingView.h"

#include <QDBusConnection>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

// Drives a real NowPlayingView and NowPlaying service against a fake player on a bus daemon
// started for this run. The daemon, store and network object last for the whole run, while init()
// and cleanup() give each test its own bus connection and service. Song data travels from the fake
// player over the bus to the service and on to the view; clicks go the other way, to the player's
// list of calls or, with no player, to the opener that fills m_opened. The artwork tests at the
// end use ArtworkLoader directly, without a player.
Q_DECLARE_METATYPE(NowPlayingState)

namespace {
// Each call gives a separate model with a fresh id, so hiding one test's widget cannot affect
// another's.
WidgetModelPtr nowPlayingModel()
{
    WidgetItem item;
    item.id = QUuid::createUuid();
    item.kind = WidgetKind::nowPlaying;
    item.frame = {0, 0, 320, 120};
    return std::make_shared<WidgetModel>(item);
}
} // namespace

class NowPlayingWidgetTest final : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the service and Net go before the store they were
    // given, and the store before the folder it was given.
    QProcess m_daemon;
    QString m_address;
    QTemporaryDir m_data;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<Net> m_net;
    std::unique_ptr<FakePlayer> m_player;
    std::unique_ptr<NowPlaying> m_service;
    // One element for each call of the opener; nullopt means that no particular player was named.
    QList<std::optional<QString>> m_opened;
    int m_connections = 0;

    // The part must come from the view's current layout, so callers ask view.parts() again for
    // each click.
    void click(NowPlayingView& view, const QRectF& part)
    {
        QTest::mouseClick(&view, Qt::LeftButton, {}, part.center().toPoint());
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
        // Output may arrive in pieces, so this waits for a whole line and not just for some bytes.
        // Each wait is limited to ten seconds, and a daemon that prints nothing fails the test
        // instead of hanging it.
        while (!m_daemon.canReadLine())
            QVERIFY(m_daemon.waitForReadyRead(10000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_store = std::make_unique<AppStore>(m_data.path());
        m_net = std::make_unique<Net>(*m_store);
        // One flat colour at 600 x 600: larger than the sizes decoded here, so scaling shows, and
        // still the same colour at a given pixel afterwards.
        QImage cover(600, 600, QImage::Format_RGB32);
        cover.fill(QColor(200, 40, 90));
        QVERIFY(cover.save(m_data.filePath(QStringLiteral("cover.png"))));
        // Nothing writes to this FIFO, so a loader that opened it like a regular file would block.
        QCOMPARE(
            ::mkfifo(QFile::encodeName(m_data.filePath(QStringLiteral("cover.jpg"))).constData(),
                     0600),
            0);
    }

    void cleanupTestCase()
    {
        // Started with --nofork, the daemon is itself the child process, so terminate() reaches
        // the bus and not just a launcher that has already left.
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    // Also runs before each data row. The counter gives every connection a new name, because
    // connectToBus() returns the existing connection when a name is already in use.
    void init()
    {
        ++m_connections;
        QDBusConnection bus = QDBusConnection::connectToBus(
            m_address, QStringLiteral("service-%1").arg(m_connections));
        QVERIFY(bus.isConnected());
        m_service = std::make_unique<NowPlaying>(*m_store, bus);
        m_opened.clear();
        // Records the request instead of starting a media player.
        m_service->setOpener(
            [this](const std::optional<QString>& player) { m_opened.append(player); });
    }

    // The service goes before the connection it was given. Views are local to the test functions,
    // so they are already gone, even after a check that failed halfway.
    void cleanup()
    {
        m_service.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("service-%1").arg(m_connections));
        m_player.reset();
    }

    void texts_data()
    {
        QTest::addColumn<NowPlayingState>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        NowPlayingState none;
        QTest::newRow("no player yet") << none << "Not Playing"
                                       << "Any media player";
        // Without an artist the subtitle falls back to the player, taken from its bus name:
        // "org.mpris.MediaPlayer2.spotify" becomes "Spotify".
        NowPlayingState named;
        named.player = QStringLiteral("org.mpris.MediaPlayer2.spotify");
        named.title = QStringLiteral("Song");
        QTest::newRow("no artist: the player") << named << "Song"
                                               << "Spotify";
        // A known player without a title still reads "Not Playing"; only the subtitle shows which
        // player it is.
        NowPlayingState instance;
        instance.player = QStringLiteral("org.mpris.MediaPlayer2.vlc.instance4242");
        QTest::newRow("instance suffix dropped") << instance << "Not Playing"
                                                 << "Vlc";
        NowPlayingState artist = named;
        artist.artist = QStringLiteral("Someone, Else");
        QTest::newRow("artist") << artist << "Song"
                                << "Someone, Else";
    }
    void texts()
    {
        QFETCH(NowPlayingState, state);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QCOMPARE(NowPlayingText::title(state), title);
        QCOMPARE(NowPlayingText::subtitle(state), subtitle);
    }

    void nothingPlayingOpensAPlayer()
    {
        const auto model = nowPlayingModel();
        NowPlayingView view(model, *m_service, *m_net);
        view.resize(300, 90);
        // Building or resizing the view takes no hold on the service; show() takes one, and the
        // service listens while it is held.
        QCOMPARE(m_service->refs(), 0);
        view.show();
        QCOMPARE(m_service->refs(), 1);
        QVERIFY(m_service->isListening());
        // Play with no player on the bus opens one; so does the artwork.
        click(view, view.parts().playPause);
        QTRY_COMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first(), std::nullopt);
        click(view, view.parts().artwork);
        // Checked without waiting: the opener has to have been called by the time the click
        // returns.
        QCOMPARE(m_opened.size(), 2);
        // Covered: the service stops listening.
        model->setVisible(false);
        // Hiding through the model is enough to give the hold back, although the widget itself was
        // never hidden.
        QCOMPARE(m_service->refs(), 0);
        QVERIFY(!m_service->isListening());
    }

    void controlsAndLocalArtwork()
    {
        m_player = std::make_unique<FakePlayer>(m_address, QStringLiteral("alpha"));
        QVERIFY(m_player->connected());
        // Filled in before show() makes the service listen, so the song is there to be found from
        // the start.
        m_player->properties =
            track(QStringLiteral("Playing"), QStringLiteral("First light"),
                  {QStringLiteral("Aria")}, QStringLiteral("Dawn"),
                  QUrl::fromLocalFile(m_data.filePath(QStringLiteral("cover.png"))).toString());
        const auto model = nowPlayingModel();
        NowPlayingView view(model, *m_service, *m_net);
        view.resize(300, 90);
        view.show();
        QTRY_COMPARE(m_service->title(), QStringLiteral("First light"));
        QTRY_VERIFY(!view.artwork().image().isNull());
        // Decoded for the square, not at the picture's own 600 pixels.
        QVERIFY(view.artwork().image().width() <= 2 * 72 * std::max(1.0, qApp->devicePixelRatio()));
        // The limit above is 144 pixels at a device pixel ratio of 1 and 288 at 2, both far below
        // the file's 600.
        QCOMPARE(view.artwork().image().pixelColor(10, 10), QColor(200, 40, 90));

        QCOMPARE(view.partName(view.parts().previous.center()), QStringLiteral("Previous track"));
        QCOMPARE(view.partName(view.parts().next.center()), QStringLiteral("Next track"));
        // The middle button is named after what it will do, so a playing track makes it "Pause".
        QCOMPARE(view.partName(view.parts().playPause.center()), QStringLiteral("Pause"));
        click(view, view.parts().playPause);
        click(view, view.parts().next);
        click(view, view.parts().previous);
        // The calls cross the bus, hence the wait; the list also proves that they arrive in the
        // order of the clicks.
        QTRY_COMPARE(m_player->calls, (QStringList{"PlayPause", "Next", "Previous"}));
        // The player says it paused after the command, and the service asks again.
        QTRY_VERIFY(!m_service->isPlaying());
        // With a player on the bus the same button sends a command and leaves the opener alone.
        QVERIFY(m_opened.isEmpty());

        // A FIFO named like a picture: no picture, and the loader does not hang on it.
        m_player->change(
            track(QStringLiteral("Playing"), QStringLiteral("Second"), {}, {},
                  QUrl::fromLocalFile(m_data.filePath(QStringLiteral("cover.jpg"))).toString()));
        // The title is awaited first, because isLoading() can still be false from the previous
        // cover before the change arrives. The null image then also shows that the old cover was
        // dropped.
        QTRY_COMPARE(m_service->title(), QStringLiteral("Second"));
        QTRY_VERIFY(!view.artwork().isLoading());
        QVERIFY(view.artwork().image().isNull());

        // A remote address outside the artwork hosts is never published nor fetched.
        m_player->change(track(QStringLiteral("Playing"), QStringLiteral("Third"), {}, {},
                               QStringLiteral("https://images.example.com/cover.jpg")));
        QTRY_COMPARE(m_service->title(), QStringLiteral("Third"));
        // No waiting from here on: once the new title is in, the address must already have been
        // refused.
        QCOMPARE(m_service->artworkURL(), std::nullopt);
        QVERIFY(view.artwork().image().isNull());
        QVERIFY(!view.artwork().isLoading());
    }

    void remoteBodiesDecodeBounded()
    {
        // What a download hands to the decoder: scaled to the square, garbage gives nothing.
        QFile file(m_data.filePath(QStringLiteral("cover.png")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray png = file.readAll();
        // The 600 x 600 file comes out at exactly the 144 asked for. Bytes that are no picture,
        // and no bytes at all, give a null image and no error to handle.
        QCOMPARE(ArtworkLoader::decode(png, 144).size(), QSize(144, 144));
        QVERIFY(ArtworkLoader::decode(QByteArray(5000, '\x7f'), 144).isNull());
        QVERIFY(ArtworkLoader::decode(QByteArray(), 144).isNull());
    }

    void artworkRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowNetwork");
        QTest::addColumn<bool>("loadable");
        QTest::newRow("local file") << "file:///tmp/cover.png" << true << true;
        QTest::newRow("artwork host") << "https://i.scdn.co/image/ab67" << true << true;
        QTest::newRow("cdn sub-domain") << "https://mosaic.scdn.co/640/x" << true << true;
        QTest::newRow("plain http") << "http://i.scdn.co/image/ab67" << true << false;
        QTest::newRow("other host") << "https://images.example.com/a.jpg" << true << false;
        // The sub-domain rule includes the leading dot: mosaic.scdn.co passes, the bare scdn.co
        // does not.
        QTest::newRow("suffix without its dot") << "https://scdn.co/a.jpg" << true << false;
        // Turning the network off stops remote addresses only. The rule judges the address alone;
        // this file is never created by the test.
        QTest::newRow("internet off: local file") << "file:///tmp/cover.png" << false << true;
        QTest::newRow("internet off: artwork host")
            << "https://i.scdn.co/image/ab67" << false << false;
        QTest::newRow("internet off: cdn sub-domain")
            << "https://mosaic.scdn.co/640/x" << false << false;
    }
    void artworkRule()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowNetwork);
        QFETCH(bool, loadable);
        m_store->setAllowNetwork(allowNetwork);
        ArtworkLoader loader(*m_net);
        QCOMPARE(loader.isLoadable(QUrl(url)), loadable);
        if (!loadable) {
            // Refused before anything is sent: no load starts.
            QSignalSpy finished(&loader, &ArtworkLoader::finished);
            // The spy is connected before load(), because a refusal reports finished during the
            // call itself; the count is read without running the event loop.
            loader.load(QUrl(url), 144);
            QVERIFY(!loader.isLoading());
            QCOMPARE(finished.count(), 1);
        }
        // The store is shared by the whole run, so the setting is put back for whatever follows.
        m_store->setAllowNetwork(true);
    }
};

QTEST_MAIN(NowPlayingWidgetTest)
#include "tst_nowplayingwidget.moc"
