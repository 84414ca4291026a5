// Now playing against a real player: mpv with its MPRIS plugin (mpv-mpris) on a private session
// bus, cross-checked with playerctl. The title and state show, a command reaches mpv, and once
// mpv is killed its state is gone.
#include "AppStore.h"
#include "NowPlaying.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
QString playerctl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("playerctl"), QStringList{"--player=mpv"} + arguments);
    if (!process.waitForFinished(10000))
        return QStringLiteral("(playerctl did not answer)");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
} // namespace

class PeerMpv final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsMpvUntilItIsKilled_data()
    {
        QTest::addColumn<bool>("kill"); // SIGKILL, else SIGTERM
        QTest::newRow("killed") << true;
        QTest::newRow("terminated") << false;
    }

    void followsMpvUntilItIsKilled()
    {
        QFETCH(bool, kill);
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QTemporaryDir data;
        AppStore store(data.path());
        NowPlaying nowPlaying(store, QDBusConnection::sessionBus());
        int opened = 0;
        nowPlaying.setOpener([&opened](const std::optional<QString>&) { ++opened; });
        nowPlaying.retain();

        QProcess mpv;
        mpv.start(QStringLiteral("mpv"),
                  {"--ao=null", "--vo=null", "--really-quiet", "--force-media-title=Peer song",
                   "--loop-file=inf", "av://lavfi:sine=frequency=440:duration=5"});
        QVERIFY2(mpv.waitForStarted(), qPrintable(mpv.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(nowPlaying.title(), QStringLiteral("Peer song"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(nowPlaying.isPlaying(), 10000);
        QCOMPARE(nowPlaying.player(), std::optional(QStringLiteral("org.mpris.MediaPlayer2.mpv")));
        QCOMPARE(playerctl({"metadata", "title"}), QStringLiteral("Peer song"));

        // Play/pause reaches mpv, as playerctl sees it.
        nowPlaying.send(QStringLiteral("playpause"));
        QTRY_COMPARE_WITH_TIMEOUT(playerctl({"status"}), QStringLiteral("Paused"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!nowPlaying.isPlaying(), 10000);
        nowPlaying.send(QStringLiteral("playpause"));
        QTRY_VERIFY_WITH_TIMEOUT(nowPlaying.isPlaying(), 10000);

        if (kill)
            mpv.kill();
        else
            mpv.terminate();
        QVERIFY(mpv.waitForFinished(10000));
        QTRY_COMPARE_WITH_TIMEOUT(nowPlaying.player(), std::optional<QString>(), 10000);
        QCOMPARE(nowPlaying.title(), QString());
        QVERIFY(!nowPlaying.isPlaying());
        // With no player left, a command opens one.
        nowPlaying.send(QStringLiteral("playpause"));
        QTRY_COMPARE_WITH_TIMEOUT(opened, 1, 10000);
        nowPlaying.release();
    }
};

QTEST_GUILESS_MAIN(PeerMpv)
#include "peer_mpv.moc"
