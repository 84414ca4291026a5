// The ambient sound on a real output: a private sound server with a null sink
// (with_sound_server.sh). A sound widget shown without playing maps no sound library; its
// button loads the sound plugin. The player opens the output, the generated noise reaches it
// (recorded from the sink's monitor), the volume takes effect without a restart, and stopping
// ends it.
#include "AppStore.h"
#include "Catalogue.h"
#include "noise/NoiseOutputLoader.h"
#include "noise/NoisePlayer.h"
#include "noise/NoiseWidget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {
bool multimediaMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

/// The root mean square of `seconds` of the null sink's output, recorded as float samples.
std::optional<double> recordedLevel(double seconds)
{
    QProcess recorder;
    recorder.start(QStringLiteral("parec"),
                   {"-d", "tessaly_null.monitor", "--format=float32le", "--channels=1",
                    "--rate=48000", "--raw", "--latency-msec=20"});
    if (!recorder.waitForStarted(5000))
        return std::nullopt;
    QByteArray data;
    const qint64 wanted = qint64(48000 * seconds) * 4;
    QElapsedTimer timer;
    timer.start();
    // Skip what was recorded while the stream settled.
    // The output pulls its samples from this thread's event loop: keep it running.
    while (data.size() < wanted * 2 && timer.elapsed() < 10000) {
        QTest::qWait(20);
        data += recorder.readAllStandardOutput();
    }
    recorder.kill();
    recorder.waitForFinished();
    if (data.size() < wanted * 2)
        return std::nullopt;
    const auto* samples = reinterpret_cast<const float*>(data.constData() + data.size() - wanted);
    double sum = 0;
    const qint64 n = wanted / 4;
    for (qint64 i = 0; i < n; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / n);
}
} // namespace

class TestAudioNoise final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("PULSE_SERVER"), "run under with_sound_server.sh");
    }

    // The first test of the process: nothing has loaded the sound libraries before it.
    void soundLibrariesLoadWithTheSound()
    {
        QVERIFY(!multimediaMapped());
        QTemporaryDir dir;
        AppStore store(dir.path());
        const WidgetModelPtr model = store.addWidget(*Catalogue::preset(QStringLiteral("noise")));
        NoisePlayer& player = NoisePlayer::shared();
        {
            NoiseWidget view(model); // on the shared player, as the program makes it
            view.resize(232, 92);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QVERIFY(!view.grab().isNull());
            QVERIFY(!multimediaMapped());
            QVERIFY(!NoiseOutputLoader::shared().attempted());

            QTest::mouseClick(&view, Qt::LeftButton, {}, view.buttonRect().center().toPoint());
            QVERIFY2(player.playing(), qPrintable(NoiseOutputLoader::shared().failure()));
            QVERIFY(!view.showsNoOutput());
            QVERIFY(multimediaMapped());
            QVERIFY2(NoiseOutputLoader::shared().loadedFile().endsWith(
                         "/" + NoiseOutputLoader::fileName()),
                     qPrintable(NoiseOutputLoader::shared().loadedFile()));
        }
        // The sound outlives its widget until it is stopped.
        QVERIFY(player.playing());
        player.toggle();
        QVERIFY(!player.playing());
    }

    void playsOnTheOutput()
    {
        NoisePlayer player; // through the sound plugin the program loads
        QSignalSpy playing(&player, &NoisePlayer::playingChanged);
        player.setVolume(1);
        player.start();
        QVERIFY(player.playing());
        QVERIFY(!player.noOutput());
        QCOMPARE(playing.count(), 1);
        QCOMPARE(player.channels(), 1); // the server takes mono
        QVERIFY(player.sampleRate() > 0);

        // Pink noise at full volume: the generator's level, about 0.1 RMS.
        const auto loud = recordedLevel(0.5);
        QVERIFY(loud);
        QVERIFY2(*loud > 0.02 && *loud < 0.5, qPrintable(QString::number(*loud)));

        // Volume 0 keeps it running, silently.
        player.setVolume(0);
        QVERIFY(player.playing());
        const auto quiet = recordedLevel(0.5);
        QVERIFY(quiet);
        QVERIFY2(*quiet < *loud / 50, qPrintable(QString::number(*quiet)));

        // Another kind plays at once, without a restart.
        player.setVolume(1);
        player.setKind(QStringLiteral("white"));
        const auto white = recordedLevel(0.5);
        QVERIFY(white);
        // White noise: 0.3 × a uniform number, about 0.17 RMS.
        QVERIFY2(std::abs(*white - 0.3 / std::sqrt(3.0)) < 0.05, qPrintable(QString::number(*white)));

        player.stop();
        QVERIFY(!player.playing());
        QCOMPARE(playing.count(), 2);
        const auto after = recordedLevel(0.3);
        QVERIFY(after);
        QVERIFY2(*after < 0.001, qPrintable(QString::number(*after)));
    }
};

QTEST_MAIN(TestAudioNoise)
#include "audio_noise.moc"
