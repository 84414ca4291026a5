// The ambient sound: the generator's formulas sample by sample, the stream the output pulls,
// and the player's logic on an output of its own or none.
#include "FakeNoiseOutput.h"
#include "noise/NoiseGenerator.h"
#include "noise/NoiseOutputLoader.h"
#include "noise/NoisePlayer.h"
#include "noise/NoiseSource.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

Q_DECLARE_METATYPE(NoiseKind)

namespace {
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Each side is evaluated once: the generator advances on every call.
#define COMPARE_FLOAT_EXACT(actual, expected)                                                      \
    do {                                                                                           \
        const float a_ = (actual);                                                                 \
        const float e_ = (expected);                                                               \
        QVERIFY2(bits(a_) == bits(e_),                                                             \
                 qPrintable(QStringLiteral("%1 != %2").arg(double(a_), 0, 'g', 12)                 \
                                .arg(double(e_), 0, 'g', 12)));                                    \
    } while (false)
} // namespace

class TestNoiseGenerator final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<NoiseKind>("kind");
        QTest::newRow("pink") << "pink" << NoiseKind::pink;
        QTest::newRow("brown") << "brown" << NoiseKind::brown;
        QTest::newRow("white") << "white" << NoiseKind::white;
        QTest::newRow("unknown") << "blue" << NoiseKind::pink;
        QTest::newRow("capital") << "White" << NoiseKind::pink;
        QTest::newRow("empty") << "" << NoiseKind::pink;
    }
    void kinds()
    {
        QFETCH(QString, text);
        QFETCH(NoiseKind, kind);
        QCOMPARE(noiseKindFromText(text), kind);
    }

    // xorshift32 from seed 1, and the top 24 bits mapped to -1 ... 1.
    void randomReference()
    {
        NoiseRandom raw(1);
        const std::uint32_t expected[] = {270369u, 67634689u, 2647435461u, 307599695u};
        for (std::uint32_t value : expected)
            QCOMPARE(raw.nextBits(), value);
        NoiseRandom random(1);
        const float w[] = {-0.9998741149902344f, -0.9685051441192627f, 0.23280811309814453f,
                           -0.8567627668380737f};
        for (float value : w)
            COMPARE_FLOAT_EXACT(random.next(), value);
        // A zero seed would stay zero forever; it is taken as 1.
        NoiseRandom zero(0);
        QCOMPARE(zero.nextBits(), 270369u);
    }

    void randomRange()
    {
        NoiseRandom random(12345);
        float low = 1;
        float high = -1;
        double sum = 0;
        const int n = 200000;
        for (int i = 0; i < n; ++i) {
            const float w = random.next();
            QVERIFY(w >= -1.0f && w < 1.0f);
            low = std::min(low, w);
            high = std::max(high, w);
            sum += w;
        }
        QVERIFY(low < -0.999f && high > 0.999f);
        QVERIFY(std::abs(sum / n) < 0.01);
    }

    // Each formula against values worked out by hand in 32-bit floats for w = 1, -1, 0.5.
    void formulas_data()
    {
        QTest::addColumn<NoiseKind>("kind");
        QTest::addColumn<QList<float>>("expected");
        QTest::newRow("white") << NoiseKind::white
                               << QList<float>{0.30000001192092896f, -0.30000001192092896f,
                                               0.15000000596046448f};
        QTest::newRow("brown") << NoiseKind::brown
                               << QList<float>{0.06862745434045792f, -0.0013456323649734259f,
                                               0.03299447521567345f};
        QTest::newRow("pink") << NoiseKind::pink
                              << QList<float>{0.1796359121799469f, -0.07135272771120071f,
                                              0.06024863198399544f};
    }
    void formulas()
    {
        QFETCH(NoiseKind, kind);
        QFETCH(QList<float>, expected);
        NoiseFilter filter;
        const float w[] = {1.0f, -1.0f, 0.5f};
        for (int i = 0; i < 3; ++i)
            COMPARE_FLOAT_EXACT(filter.next(kind, w[i]), expected.at(i));
        filter.reset();
        QCOMPARE(filter, NoiseFilter{});
    }

    // Brown noise is a leaky integrator: bounded however long it runs.
    void brownStaysBounded()
    {
        NoiseFilter filter;
        NoiseRandom random(7);
        std::vector<float> out(48000 * 10);
        fillNoise(out.data(), long(out.size()), NoiseKind::brown, filter, random);
        for (float s : out)
            QVERIFY(std::abs(s) <= 3.5f);
        NoiseFilter pink;
        fillNoise(out.data(), long(out.size()), NoiseKind::pink, pink, random);
        for (float s : out)
            QVERIFY(std::abs(s) < 1.0f);
    }

    // The stream: the mono signal on every channel, the filter from zero after a change of kind.
    void sourceFrames()
    {
        NoiseSource source;
        source.setChannels(2);
        QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        NoiseRandom random; // the same default seed as the source's
        NoiseFilter filter;
        std::vector<float> frames(2 * 64);
        QCOMPARE(source.read(reinterpret_cast<char*>(frames.data()), qint64(frames.size() * 4) + 3),
                 qint64(frames.size() * 4));
        for (int i = 0; i < 64; ++i) {
            const float expected = filter.next(NoiseKind::pink, random.next());
            COMPARE_FLOAT_EXACT(frames[2 * i], expected);
            COMPARE_FLOAT_EXACT(frames[2 * i + 1], expected);
        }
        source.setKind(NoiseKind::brown);
        filter.reset();
        float one = 0;
        source.setChannels(1);
        QCOMPARE(source.read(reinterpret_cast<char*>(&one), 4), qint64(4));
        COMPARE_FLOAT_EXACT(one, filter.next(NoiseKind::brown, random.next()));
        // The output may ask for less than a frame: nothing then.
        char byte = 0;
        QCOMPARE(source.read(&byte, 1), qint64(0));
    }

    // Nothing to play on: no device, no sound plugin, a plugin file that is no plugin. Nothing
    // plays, the player says why, and asking again changes nothing.
    void noOutput_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("no device") << "no device";
        QTest::newRow("no plugin file") << "missing";
        QTest::newRow("broken plugin file") << "broken";
    }

    void noOutput()
    {
        QFETCH(QString, output);
        QTemporaryDir dir;
        QFile broken(dir.filePath(NoiseOutputLoader::fileName()));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a shared object");
        broken.close();
        const auto fake = std::make_shared<FakeNoiseOutput::State>();
        fake->hasDevice = false;
        NoiseOutputLoader loader({output == "missing" ? dir.filePath("none/tessaly-sound.so")
                                                      : broken.fileName()});
        NoisePlayer::OutputMaker maker = FakeNoiseOutput::maker(fake);
        if (output != "no device")
            maker = [&loader] { return loader.createOutput(); };

        NoisePlayer player(maker);
        QSignalSpy playing(&player, &NoisePlayer::playingChanged);
        QSignalSpy missing(&player, &NoisePlayer::noOutputChanged);
        player.toggle();
        QVERIFY(!player.playing());
        QVERIFY(player.noOutput());
        QCOMPARE(player.channels(), 0);
        QCOMPARE(playing.count(), 0);
        QCOMPARE(missing.count(), 1);
        player.toggle();
        QVERIFY(!player.playing());
        QCOMPARE(missing.count(), 1);
        if (output != "no device") {
            QVERIFY(loader.attempted());
            QVERIFY(loader.loadedFile().isEmpty());
            QVERIFY2(loader.failure().contains(output == "missing" ? "not installed"
                                                                   : "could not be loaded"),
                     qPrintable(loader.failure()));
        }
    }

    // The output is asked for when the sound first starts, and only then; it gets the volume
    // and gives the source its channels; a change of outputs reopens a wanted sound, a failed
    // output stops it until then.
    void playsThroughItsOutput()
    {
        const auto fake = std::make_shared<FakeNoiseOutput::State>();
        fake->deviceChannels = 2;
        int made = 0;
        NoisePlayer player(FakeNoiseOutput::maker(fake, &made));
        player.setKind(QStringLiteral("white"));
        player.setVolume(0.7f);
        QCOMPARE(made, 0);
        QSignalSpy playing(&player, &NoisePlayer::playingChanged);

        player.start();
        QCOMPARE(made, 1);
        QVERIFY(player.playing());
        QVERIFY(!player.noOutput());
        QVERIFY(fake->open);
        QCOMPARE(fake->volume, 0.7f);
        QCOMPARE(player.channels(), 2);
        QCOMPARE(player.sampleRate(), 44100);
        // The source was opened and set up before the output pulls from it.
        auto* source = qobject_cast<NoiseSource*>(fake->source);
        QVERIFY(source && source->isOpen());
        QCOMPARE(source->channels(), 2);
        QCOMPARE(source->kind(), NoiseKind::white);
        float frame[2] = {0, 0};
        QCOMPARE(source->read(reinterpret_cast<char*>(frame), 8), qint64(8));
        COMPARE_FLOAT_EXACT(frame[0], frame[1]);

        player.setVolume(0.2f);
        QCOMPARE(fake->volume, 0.2f);

        // Headphones plugged in: the sound carries on, reopened.
        fake->deviceChannels = 1;
        fake->outputsChanged();
        QCOMPARE(fake->opens, 2);
        QVERIFY(player.playing());
        QCOMPARE(source->channels(), 1);
        QCOMPARE(fake->volume, 0.2f);

        // The output fails: silent until the outputs change.
        fake->fail();
        QVERIFY(!player.playing());
        fake->outputsChanged();
        QVERIFY(player.playing());
        QCOMPARE(fake->opens, 3);

        // Stopped by the user: a change of outputs leaves it stopped.
        player.toggle();
        QVERIFY(!player.playing());
        QVERIFY(!fake->open);
        QCOMPARE(player.channels(), 0);
        fake->outputsChanged();
        QVERIFY(!player.playing());
        QCOMPARE(fake->opens, 3);
        player.start();
        QVERIFY(player.playing());
        QCOMPARE(made, 1);
        QCOMPARE(playing.count(), 7);
    }

    void settings()
    {
        const auto fake = std::make_shared<FakeNoiseOutput::State>();
        int made = 0;
        NoisePlayer player(FakeNoiseOutput::maker(fake, &made));
        QCOMPARE(player.kind(), QStringLiteral("pink"));
        QCOMPARE(player.volume(), 0.4f);
        QSignalSpy kinds(&player, &NoisePlayer::kindChanged);
        player.setKind(QStringLiteral("brown"));
        player.setKind(QStringLiteral("brown"));
        QCOMPARE(kinds.count(), 1);
        QSignalSpy volumes(&player, &NoisePlayer::volumeChanged);
        player.setVolume(3);
        QCOMPARE(player.volume(), 1.0f);
        player.setVolume(-1);
        QCOMPARE(player.volume(), 0.0f);
        player.setVolume(0);
        QCOMPARE(volumes.count(), 2);
        QCOMPARE(made, 0);
    }
};

QTEST_MAIN(TestNoiseGenerator)
#include "tst_noisegenerator.moc"
