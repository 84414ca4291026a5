/*
 * Drives the monitor, its sampler and its file readers over a fresh copy of a laptop's proc and
 * sys files, with a clock moved by hand. Most tests edit the copied files, move m_now, call sample
 * and read stats(). Load and network rates come from the difference between two samples, so such a
 * test needs a retain for the base, then changed files and a later time, then sample. Parsing and
 * rounding are called directly, without a monitor. thisMachine alone compares real readings with
 * what free and df print.
 */
#include "../TmpfsMount.h"
#include "SystemMonitor.h"
#include "SystemSampler.h"
#include "SystemSources.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(std::optional<SystemReadings::Cpu>)
Q_DECLARE_METATYPE(std::optional<SystemReadings::Memory>)

namespace {

const QString laptop = QStringLiteral(TESSALY_TEST_DATA "/system/laptop");

// Builds the file as the kernel lays it out: two heading lines, then per interface sixteen
// counters, of which the first is bytes received and the ninth bytes sent. The others are zero
// here.
QString netDev(const QList<std::tuple<QString, quint64, quint64>>& interfaces)
{
    QString text = QStringLiteral(
        "Inter-|   Receive                                                |  Transmit\n"
        " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
        "drop fifo colls carrier compressed\n");
    for (const auto& [name, in, out] : interfaces)
        text +=
            QStringLiteral("%1: %2 0 0 0 0 0 0 0 %3 0 0 0 0 0 0 0\n").arg(name).arg(in).arg(out);
    return text;
}

// Only user, system and idle are given. The total line and cpu0 carry the same numbers, as on a
// machine with one processor.
QString statFile(quint64 user, quint64 system, quint64 idle)
{
    return QStringLiteral("cpu  %1 0 %2 %3 0 0 0 0 0 0\ncpu0 %1 0 %2 %3 0 0 0 0 0 0\n")
        .arg(user)
        .arg(system)
        .arg(idle);
}

/// The aggregate line with every field: user nice system idle iowait irq softirq steal.
QString statLine(const QList<quint64>& fields)
{
    // The text ends in one blank and each field brings its own, which makes the double blank the
    // kernel prints after cpu. The two closing zeros fill up the ten counters.
    QString line = QStringLiteral("cpu ");
    for (quint64 f : fields)
        line += QLatin1Char(' ') + QString::number(f);
    return line + QStringLiteral(" 0 0\n");
}

} // namespace

class SystemMonitorTest final : public QObject {
    Q_OBJECT

private:
    void write(const QString& relative, const QString& text)
    {
        const QString path = m_root->filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    void remove(const QString& relative) { QDir(m_root->filePath(relative)).removeRecursively(); }

    // The copied folder serves both as the place of proc and sys and as the volume to measure. The
    // clock function reads m_now at each call, so raising m_now is how a test lets time pass
    // without waiting.
    std::unique_ptr<SystemMonitor> makeMonitor()
    {
        return std::make_unique<SystemMonitor>(SystemSources(m_root->path(), m_root->path()),
                                               QString(), [this] { return m_now; });
    }

    std::unique_ptr<QTemporaryDir> m_root;
    double m_now = 1000;

private Q_SLOTS:
    // Runs before each test and each data row, so changes to the files or the clock do not reach
    // the next one. Assigning a new folder deletes the former.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        QDirIterator it(laptop, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = m_root->filePath(QDir(laptop).relativeFilePath(source));
            QDir().mkpath(QFileInfo(target).absolutePath());
            // Copying the bytes instead of using QFile::copy leaves out the source's permissions,
            // so the copy can be rewritten even when the source is read-only.
            QFile in(source);
            QFile out(target);
            QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
            out.write(in.readAll());
        }
        m_now = 1000;
    }

    void referenceCounting()
    {
        auto monitor = makeMonitor();
        monitor->retain();
        monitor->retain();
        QVERIFY(monitor->isRunning());
        monitor->release();
        QVERIFY(monitor->isRunning());
        monitor->release();
        QVERIFY(!monitor->isRunning());
        // A release too many has to stop at zero: from a count of -1 the next retain would only
        // reach 0.
        monitor->release();
        QCOMPARE(monitor->refs(), 0);
        // A GPU user counts as a general user too, so this alone starts the sampling and
        // releaseGPU has to give back both counts.
        monitor->retainGPU();
        QCOMPARE(monitor->gpuRefs(), 1);
        QCOMPARE(monitor->refs(), 1);
        QVERIFY(monitor->isRunning());
        monitor->releaseGPU();
        monitor->releaseGPU();
        QCOMPARE(monitor->gpuRefs(), 0);
        QCOMPARE(monitor->refs(), 0);
        QVERIFY(!monitor->isRunning());
    }

    void pauseStopsAndResumeSamplesAtOnce()
    {
        auto monitor = makeMonitor();
        // Paused first: the references are counted but nothing is sampled, so the history still
        // holds its 30 starting zeros.
        monitor->setPaused(true);
        monitor->retain();
        monitor->retain();
        QVERIFY(!monitor->isRunning());
        QCOMPARE(monitor->stats().cpuHistory, QList<double>(30, 0.0));
        QSignalSpy published(monitor.get(), &SystemMonitor::statsChanged);
        monitor->setPaused(false);
        QVERIFY(monitor->isRunning());
        QCOMPARE(published.size(), 1); // sampled at once: memory, disk and battery appear
        QCOMPARE(monitor->stats().battery, std::optional(0.8));
    }

    void firstSampleSetsNoProcessorLoad()
    {
        auto monitor = makeMonitor();
        // The processor counters run since boot, so one reading gives no load: this sample is the
        // base for the next one, while memory and battery are known at once.
        monitor->retain();
        const SystemStats first = monitor->stats();
        QCOMPARE(first.cpu, 0.0);
        QCOMPARE(first.cpuHistory, QList<double>(30, 0.0));
        QCOMPARE(first.netInHistory.size(), 30);
        QCOMPARE(first.netInHistory.last(), 0.0);
        // The total is not rounded: 16,303,324 kB times 1024 is 16,694,603,776 bytes.
        QCOMPARE(first.memTotal, 16303324.0 * 1024);
        // used = total - available = 6,617,387,008, to the nearest 10,000,000 bytes
        QCOMPARE(first.memUsed, 6620000000.0);
        QCOMPARE(first.charging, true);

        // 3 s later, from the fixture's 1000 100 500 8000 200 50 50 0: user +120, nice +30,
        // system +60, irq +40, softirq +30 and steal +20 are busy (300); idle +80 and iowait
        // +20 are not (100). 300 busy of 400 ticks. 3 KiB/s in on enp3s0 and wlp2s0 together.
        write(QStringLiteral("proc/stat"), statLine({1120, 130, 560, 8080, 220, 90, 80, 20}));
        // In: 6144 and 3072 bytes over 3 s make 3072 a second. Out: only wg0 grew, by 30,720,
        // which makes 10,240. The leaps of lo and docker0 must not show.
        write(QStringLiteral("proc/net/dev"),
              netDev({{QStringLiteral("lo"), 9000000, 9000000},
                      {QStringLiteral("enp3s0"), 1000000 + 6144, 200000},
                      {QStringLiteral("wlp2s0"), 300000 + 3072, 10000},
                      {QStringLiteral("docker0"), 99999999, 0},
                      {QStringLiteral("wg0"), 4000, 4000 + 30720}}));
        m_now += 3;
        monitor->sample();
        const SystemStats second = monitor->stats();
        QCOMPARE(second.cpu, 0.75);
        QCOMPARE(second.cpuHistory.size(), 30);
        QCOMPARE(second.cpuHistory.last(), 0.75);
        QCOMPARE(second.netIn, 3072.0);
        QCOMPARE(second.netOut, 10240.0);
        QCOMPARE(second.netInHistory.last(), 3072.0);
        QCOMPARE(second.netInHistory.size(), 30);
    }

    // Calls the sampler without monitor or files, with a processor source that hands out whatever
    // ticks holds at the time. The other sources stay unset and are passed over.
    void processorLoad()
    {
        SystemStats next;
        SystemSampler::State state;
        SystemSampler::Sources sources;
        // Busy ticks, then all ticks: the step below adds 123 of 1000, a load of 0.123.
        SystemReadings::Cpu ticks{100, 1000};
        sources.cpu = [&] { return std::optional(ticks); };
        SystemSampler::sample(next, state, sources, 10, false);
        QCOMPARE(next.cpuHistory, QList<double>(30, 0.0));
        ticks = {100 + 123, 1000 + 1000};
        SystemSampler::sample(next, state, sources, 13, false);
        QCOMPARE(next.cpu, 0.12);
        QCOMPARE(next.cpuHistory.last(), 0.123); // raw in the history, rounded in the figure
        // The counters did not move: no new value, nothing appended.
        SystemSampler::sample(next, state, sources, 16, false);
        QCOMPARE(next.cpuHistory.last(), 0.123);
        // Had a value been appended, 0.123 would have moved to place 28.
        QCOMPARE(next.cpuHistory.at(28), 0.0);
    }

    void counterWrap_data()
    {
        QTest::addColumn<quint64>("before");
        QTest::addColumn<quint64>("after");
        QTest::addColumn<double>("rate");
        // A 32-bit counter went through its end: 2048 bytes up to 4,294,967,296 and 4096 after it,
        // 6144 in one second.
        QTest::newRow("wrapped") << quint64(4294967295u - 2047) << quint64(4096) << 6144.0;
        // Above 2^32 the counter is plainly wider, and 2048 more is taken as it stands.
        QTest::newRow("64-bit counter past 2^32")
            << quint64(4294967296ull + 100) << quint64(4294967296ull + 100 + 2048) << 2048.0;
        QTest::newRow("plain") << quint64(1000) << quint64(1000 + 4096) << 4096.0;
    }

    void counterWrap()
    {
        QFETCH(quint64, before);
        QFETCH(quint64, after);
        QFETCH(double, rate);
        auto monitor = makeMonitor();
        write(QStringLiteral("proc/net/dev"), netDev({{QStringLiteral("eth0"), before, 0}}));
        // retain takes the base sample from the first file, so the second file must come after it.
        // With one second between them the rate equals the bytes.
        monitor->retain();
        write(QStringLiteral("proc/net/dev"), netDev({{QStringLiteral("eth0"), after, 0}}));
        m_now += 1;
        monitor->sample();
        QCOMPARE(monitor->stats().netIn, rate);
    }

    void rateRounding_data()
    {
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("published");
        // Rates go to the nearest multiple of 1024, halves up: 1535 is 1.499 and gives 1024, 1536
        // is 1.5 and gives 2048. Below 1024 the result is 0, although 1023 is nearer to 1024.
        QTest::newRow("1023") << 1023.0 << 0.0;
        QTest::newRow("1024") << 1024.0 << 1024.0;
        QTest::newRow("1535") << 1535.0 << 1024.0;
        QTest::newRow("1536") << 1536.0 << 2048.0;
        QTest::newRow("0") << 0.0 << 0.0;
    }

    void rateRounding()
    {
        QFETCH(double, raw);
        QFETCH(double, published);
        QCOMPARE(SystemSampler::roundRate(raw), published);
        auto monitor = makeMonitor();
        write(QStringLiteral("proc/net/dev"), netDev({{QStringLiteral("enp0s1"), 0, 0}}));
        monitor->retain();
        // Twice the rate over two seconds gives the rate back, so the whole path is checked
        // against the same number as roundRate.
        write(QStringLiteral("proc/net/dev"),
              netDev({{QStringLiteral("enp0s1"), quint64(raw * 2), 0}}));
        m_now += 2;
        monitor->sample();
        QCOMPARE(monitor->stats().netIn, published);
    }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("hundredths");
        QTest::addColumn<double>("tenMegabytes");
        QTest::newRow("half up") << 0.125 << 0.13 << 0.0;
        QTest::newRow("just under half") << 0.1249 << 0.12 << 0.0;
        // 15,000,000 is one and a half steps of ten million, and the half goes up to two.
        QTest::newRow("memory half") << 15000000.0 << 15000000.0 << 20000000.0;
        QTest::newRow("memory below half") << 14999999.0 << 14999999.0 << 10000000.0;
    }

    void rounding()
    {
        QFETCH(double, value);
        QFETCH(double, hundredths);
        QFETCH(double, tenMegabytes);
        // The hundredths apply to fractions; for the memory rows that column is not compared.
        if (value < 1)
            QCOMPARE(SystemSampler::roundToHundredths(value), hundredths);
        QCOMPARE(SystemSampler::roundToTenMegabytes(value), tenMegabytes);
    }

    void battery_data()
    {
        // Files are given as path=content and written after the removals. Where no battery value
        // can be had, charging has to be false too, whatever the status file says.
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<std::optional<double>>("battery");
        QTest::addColumn<bool>("charging");
        QTest::newRow("energy") << QStringList() << QStringList() << std::optional(0.8) << true;
        QTest::newRow("desktop, no battery")
            << QStringList{QStringLiteral("sys/class/power_supply/BAT0"),
                           QStringLiteral("sys/class/power_supply/hidpp_battery_0")}
            << QStringList() << std::optional<double>() << false;
        // hidpp_battery_0 stays in place: a battery in a device must not be taken for the
        // computer's.
        QTest::newRow("only a mouse battery")
            << QStringList{QStringLiteral("sys/class/power_supply/BAT0")} << QStringList()
            << std::optional<double>() << false;
        QTest::newRow("no power supply class")
            << QStringList{QStringLiteral("sys/class/power_supply")} << QStringList()
            << std::optional<double>() << false;
        // Without energy_now the charge counters are used: 1000 of 4000 is 0.25.
        QTest::newRow("charge counters, discharging")
            << QStringList{QStringLiteral("sys/class/power_supply/BAT0/energy_now")}
            << QStringList{QStringLiteral("sys/class/power_supply/BAT0/charge_now=1000"),
                           QStringLiteral("sys/class/power_supply/BAT0/charge_full=4000"),
                           QStringLiteral("sys/class/power_supply/BAT0/status=Discharging")}
            << std::optional(0.25) << false;
        // With capacity as the remaining source, 57 percent becomes 0.57. Full is not charging.
        QTest::newRow("capacity only")
            << QStringList{QStringLiteral("sys/class/power_supply/BAT0/energy_now")}
            << QStringList{QStringLiteral("sys/class/power_supply/BAT0/capacity=57"),
                           QStringLiteral("sys/class/power_supply/BAT0/status=Full")}
            << std::optional(0.57) << false;
        // A full value of zero cannot be divided by, so there is no reading instead of an infinite
        // one.
        QTest::newRow("full is zero")
            << QStringList()
            << QStringList{QStringLiteral("sys/class/power_supply/BAT0/energy_full=0")}
            << std::optional<double>() << false;
        QTest::newRow("garbage counters")
            << QStringList()
            << QStringList{QStringLiteral("sys/class/power_supply/BAT0/energy_now=\x01\x02zz")}
            << std::optional<double>() << false;
    }

    void battery()
    {
        QFETCH(QStringList, removed);
        QFETCH(QStringList, files);
        QFETCH(std::optional<double>, battery);
        QFETCH(bool, charging);
        for (const QString& path : removed) {
            // A path may be a folder or a single file: each call deals with one kind and leaves
            // the other alone.
            remove(path);
            QFile::remove(m_root->filePath(path));
        }
        for (const QString& file : files)
            write(file.section(QLatin1Char('='), 0, 0),
                  file.section(QLatin1Char('='), 1) + QLatin1Char('\n'));
        auto monitor = makeMonitor();
        monitor->retain();
        QCOMPARE(monitor->stats().battery, battery);
        QCOMPARE(monitor->stats().charging, charging);
    }

    void slowSourcesEveryThirtySeconds()
    {
        auto monitor = makeMonitor();
        monitor->retain();
        QCOMPARE(monitor->stats().battery, std::optional(0.8));
        write(QStringLiteral("sys/class/power_supply/BAT0/energy_now"),
              QStringLiteral("25000000\n"));
        // Exactly 30 s is not enough; the battery is read again once more than 30 s have passed,
        // here at 31.
        m_now += 30;
        monitor->sample();
        QCOMPARE(monitor->stats().battery, std::optional(0.8));
        m_now += 1;
        monitor->sample();
        QCOMPARE(monitor->stats().battery, std::optional(0.5));
        // A restart does not read them again before 30 s have passed.
        write(QStringLiteral("sys/class/power_supply/BAT0/energy_now"),
              QStringLiteral("5000000\n"));
        monitor->release();
        monitor->retain();
        QCOMPARE(monitor->stats().battery, std::optional(0.5));
    }

    void diskArithmetic_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("usedFraction");
        QTest::addColumn<double>("free");
        QTest::newRow("a quarter free") << 1000.0 << 250.0 << 0.75 << 250.0;
        QTest::newRow("empty") << 4096.0 << 4096.0 << 0.0 << 4096.0;
        QTest::newRow("full") << 4096.0 << 0.0 << 1.0 << 0.0;
        // Less than a byte of capacity is no reading: the fields keep what they had.
        QTest::newRow("no capacity") << 0.5 << 0.0 << 0.0 << 0.0;
    }
    void diskArithmetic()
    {
        QFETCH(double, total);
        QFETCH(double, available);
        QFETCH(double, usedFraction);
        QFETCH(double, free);
        SystemStats next;
        SystemSampler::State state;
        SystemSampler::Sources sources;
        // Just this source is set. In the first row the used share is (1000 - 250) / 1000 = 0.75.
        sources.disk = [&] { return std::optional(SystemReadings::Disk{total, available}); };
        SystemSampler::sample(next, state, sources, 100, false);
        QCOMPARE(next.diskUsedFraction, usedFraction);
        QCOMPARE(next.diskFree, free);
    }

    // On a 4 MiB tmpfs holding a 1 MiB file: 3 MiB free, a quarter used.
    void diskFromStatvfs()
    {
        // A volume of its own gives exact numbers, which a disk shared with other programs cannot:
        // 4,194,304 bytes less 1,048,576 leaves 3,145,728.
        TmpfsMount volume(4 << 20);
        QVERIFY2(volume.isMounted(), qPrintable(volume.error()));
        QFile file(volume.filePath(QStringLiteral("one-mebibyte")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(QByteArray(1 << 20, 'x')), qint64(1 << 20));
        file.close();
        const SystemSources sources(m_root->path(), volume.path());
        QCOMPARE(sources.disk(), std::optional(SystemReadings::Disk{4194304.0, 3145728.0}));
        auto monitor =
            std::make_unique<SystemMonitor>(sources, QString(), [this] { return m_now; });
        monitor->retain();
        QCOMPARE(monitor->stats().diskFree, 3145728.0);
        QCOMPARE(monitor->stats().diskUsedFraction, 0.25);
        // A path that is not there gives no reading, not a full disk.
        QCOMPARE(SystemSources(m_root->path(), volume.filePath(QStringLiteral("gone"))).disk(),
                 std::nullopt);
    }

    void readIsBoundedAndWhole_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("expected");
        QTest::newRow("within one step") << 100 << qint64(1 << 20) << 100;
        QTest::newRow("over several steps") << 10000 << qint64(1 << 20) << 10000;
        QTest::newRow("cut at the limit") << 10000 << qint64(5000) << 5000;
        // The limit is exact: 4100 of 10,000 bytes come back, not rounded to the size of a read.
        QTest::newRow("limit inside a step") << 10000 << qint64(4100) << 4100;
    }

    void readIsBoundedAndWhole()
    {
        QFETCH(int, size);
        QFETCH(qint64, limit);
        QFETCH(int, expected);
        QByteArray content(size, '\0');
        // 26 letters do not go evenly into a block whose size is a power of two, so a block lost
        // or read twice would show in the comparison.
        for (int i = 0; i < size; ++i)
            content[i] = char('a' + i % 26);
        QFile file(m_root->filePath(QStringLiteral("long")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(size));
        file.close();
        const SystemSources sources(m_root->path(), m_root->path());
        QCOMPARE(sources.read(QStringLiteral("long"), limit), content.left(expected));
        QCOMPARE(sources.read(QStringLiteral("missing"), limit), QByteArray());
    }

    void graphics_data()
    {
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<std::optional<double>>("gpu");
        QTest::addColumn<double>("memory");
        QTest::newRow("two devices") << QStringList() << std::optional(0.7) << 420000000.0;
        // Load and memory are independent: without a load file the memory still counts.
        QTest::newRow("memory only")
            << QStringList{QStringLiteral("sys/class/drm/card0/device/gpu_busy_percent"),
                           QStringLiteral("sys/class/drm/card1/device/gpu_busy_percent")}
            << std::optional<double>() << 420000000.0;
        QTest::newRow("no devices") << QStringList{QStringLiteral("sys/class/drm/card0"),
                                                   QStringLiteral("sys/class/drm/card1")}
                                    << std::optional<double>() << 0.0;
    }

    void graphics()
    {
        QFETCH(QStringList, removed);
        QFETCH(std::optional<double>, gpu);
        QFETCH(double, memory);
        for (const QString& path : removed) {
            remove(path);
            QFile::remove(m_root->filePath(path));
        }
        auto monitor = makeMonitor();
        monitor->retain();
        QCOMPARE(monitor->stats().gpu, std::optional<double>()); // no GPU widget: not asked
        QCOMPARE(monitor->stats().gpuHistory, QList<double>(30, 0.0));
        monitor->retainGPU();
        m_now += 3;
        monitor->sample();
        QCOMPARE(monitor->stats().gpu, gpu);
        QCOMPARE(monitor->stats().gpuMemory, memory);
        QCOMPARE(monitor->stats().gpuHistory.last(), gpu.value_or(0.0));
    }

    void nvidiaSmiOutput_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("devices");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("memory");
        // Each line is a load in percent and memory in MiB: 1024 times 1,048,576 is 1,073,741,824.
        QTest::newRow("one") << QByteArray("45, 1024\n") << 1 << 45.0 << 1073741824.0;
        // A load that is not a number leaves percent empty but keeps the device; the test writes
        // empty as -1.
        QTest::newRow("not supported") << QByteArray("[N/A], 512\n") << 1 << -1.0 << 536870912.0;
        QTest::newRow("error text")
            << QByteArray("NVIDIA-SMI has failed because it couldn't communicate\n") << 0 << 0.0
            << 0.0;
        QTest::newRow("empty") << QByteArray() << 0 << 0.0 << 0.0;
    }

    void nvidiaSmiOutput()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, devices);
        QFETCH(double, percent);
        QFETCH(double, memory);
        const auto parsed = SystemSources::parseNvidiaSmi(text);
        QCOMPARE(parsed.size(), devices);
        if (devices) {
            QCOMPARE(parsed.first().percent.value_or(-1), percent);
            QCOMPARE(parsed.first().memory, memory);
        }
    }

    void badFilesKeepLastValues()
    {
        auto monitor = makeMonitor();
        monitor->retain();
        // A good second sample gives values worth keeping: still at zero, they could not tell kept
        // from reset.
        write(QStringLiteral("proc/stat"), statFile(1300, 600, 8100));
        m_now += 3;
        monitor->sample();
        const SystemStats good = monitor->stats();
        // Cut short, as if read in the middle of a write: too few processor counters, and no
        // MemAvailable.
        write(QStringLiteral("proc/stat"), QStringLiteral("cpu  1400 0"));
        write(QStringLiteral("proc/meminfo"), QStringLiteral("MemTotal:       16303324 kB\nMemFr"));
        // The length of 21 keeps the zero byte inside the text, where a C string would end.
        write(QStringLiteral("proc/net/dev"),
              QString::fromLatin1(
                  QByteArray("\x7f\x45\x4c\x46\x02\x01\x01\x00garbage:::\n\n\n", 21)));
        QSignalSpy published(monitor.get(), &SystemMonitor::statsChanged);
        m_now += 3;
        monitor->sample();
        QCOMPARE(monitor->stats().cpu, good.cpu);
        QCOMPARE(monitor->stats().memUsed, good.memUsed);
        // A failed reading appends nothing, or the history would have shifted.
        QCOMPARE(monitor->stats().cpuHistory, good.cpuHistory);
        remove(QStringLiteral("proc"));
        m_now += 3;
        monitor->sample();
        QCOMPARE(monitor->stats().memUsed, good.memUsed);
    }

    void parsers_data()
    {
        QTest::addColumn<QByteArray>("stat");
        QTest::addColumn<std::optional<SystemReadings::Cpu>>("cpu");
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<std::optional<SystemReadings::Memory>>("memory");
        // Busy is 10+1+5+2+3+4 = 25, without idle 100 and iowait 7; with them the total is 132.
        // Memory used is (100 - 40) times 1024 = 61,440.
        QTest::newRow("full lines") << QByteArray("cpu  10 1 5 100 7 2 3 4 0 0\n")
                                    << std::optional(SystemReadings::Cpu{25, 132})
                                    << QByteArray("MemTotal: 100 kB\nMemAvailable: 40 kB\n")
                                    << std::optional(SystemReadings::Memory{102400, 61440});
        // Later counters may be missing, which gives 16 of 116. The memory lines come in the other
        // order and the last lacks its line break.
        QTest::newRow("old kernel, four counters")
            << QByteArray("cpu 10 1 5 100\n") << std::optional(SystemReadings::Cpu{16, 116})
            << QByteArray("MemAvailable: 40 kB\nMemTotal: 100 kB")
            << std::optional(SystemReadings::Memory{102400, 61440});
        QTest::newRow("truncated")
            << QByteArray("cpu  10 1") << std::optional<SystemReadings::Cpu>()
            << QByteArray("MemTotal: 100 kB\nMemAvail") << std::optional<SystemReadings::Memory>();
        QTest::newRow("empty") << QByteArray() << std::optional<SystemReadings::Cpu>()
                               << QByteArray() << std::optional<SystemReadings::Memory>();
        QTest::newRow("not numbers")
            << QByteArray("cpu a b c d e\n") << std::optional<SystemReadings::Cpu>()
            << QByteArray("MemTotal: x kB\nMemAvailable: 4 kB\n")
            << std::optional<SystemReadings::Memory>();
        // cpu0 is one processor and not the total line. More available than total would make the
        // used memory negative, so it is no reading.
        QTest::newRow("available above total")
            << QByteArray("cpu0 1 2 3 4\n") << std::optional<SystemReadings::Cpu>()
            << QByteArray("MemTotal: 10 kB\nMemAvailable: 40 kB\n")
            << std::optional<SystemReadings::Memory>();
    }

    void parsers()
    {
        QFETCH(QByteArray, stat);
        QFETCH(std::optional<SystemReadings::Cpu>, cpu);
        QFETCH(QByteArray, meminfo);
        QFETCH(std::optional<SystemReadings::Memory>, memory);
        QCOMPARE(SystemSources::parseStat(stat), cpu);
        QCOMPARE(SystemSources::parseMeminfo(meminfo), memory);
    }

    void countedInterfaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("counted");
        // The tunnels tun0, wg0 and ppp0 count like network cards; loopback, bridges and the links
        // of containers and virtual machines do not.
        for (const char* name :
             {"eth0", "enp3s0", "wlp2s0", "wlan0", "wwan0", "tun0", "wg0", "ppp0"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char* name : {"lo", "docker0", "br-1a2b", "virbr0", "veth12ab", "vnet3"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }

    void countedInterfaces()
    {
        QFETCH(QString, name);
        QFETCH(bool, counted);
        QCOMPARE(SystemSources::isCountedInterface(name), counted);
    }

    void publishesOnlyOnChange()
    {
        auto monitor = makeMonitor();
        monitor->retain();
        QSignalSpy published(monitor.get(), &SystemMonitor::statsChanged);
        m_now += 3;
        monitor->sample();
        m_now += 3;
        monitor->sample();
        QCOMPARE(published.size(), 0); // same files: same rounded figures, histories of zeros
        write(QStringLiteral("proc/meminfo"),
              QStringLiteral("MemTotal: 16303324 kB\nMemAvailable: 5000000 kB\n"));
        m_now += 3;
        monitor->sample();
        QCOMPARE(published.size(), 1);
    }

    void thisMachine()
    {
        // Default sources read the real system. The braces matter: with round brackets this line
        // would declare a function.
        SystemMonitor monitor{SystemSources(), QString()};
        monitor.retain();
        monitor.sample();
        const SystemStats stats = monitor.stats();

        QProcess free;
        free.start(QStringLiteral("free"), {QStringLiteral("-b")});
        QVERIFY(free.waitForFinished(10000));
        // The second line of the answer; simplified turns the padding into single blanks so that
        // split gives one item per column.
        const QList<QByteArray> memLine =
            free.readAllStandardOutput().split('\n').value(1).simplified().split(' ');
        QCOMPARE(memLine.value(0), QByteArray("Mem:"));
        QCOMPARE(stats.memTotal, memLine.value(1).toDouble());
        // memUsed is rounded to ten million bytes and may end above the total, hence the margin.
        QVERIFY(stats.memUsed > 0 && stats.memUsed <= stats.memTotal + 1e7);

        QProcess df;
        df.start(
            QStringLiteral("df"),
            {QStringLiteral("-B1"), QStringLiteral("--output=size,avail"), QStringLiteral("/")});
        QVERIFY(df.waitForFinished(10000));
        const QList<QByteArray> dfLine =
            df.readAllStandardOutput().split('\n').value(1).simplified().split(' ');
        const double dfAvailable = dfLine.value(1).toDouble();
        QVERIFY(dfAvailable > 0);
        // Other programs may write to the disk between the two readings, so one percent of its
        // size is allowed.
        QVERIFY(qAbs(stats.diskFree - dfAvailable) < 0.01 * dfLine.value(0).toDouble());
        QVERIFY(stats.cpu >= 0 && stats.cpu <= 1);

        // Keep a processor busy between two samples: the second one computes a real load.
        QElapsedTimer busy;
        busy.start();
        volatile double sink = 0;
        while (busy.elapsed() < 300)
            sink = sink + 1.0;
        monitor.sample();
        // Taken from the history, which is not rounded: a load under half a percent would be 0 in
        // cpu.
        const double load = monitor.stats().cpuHistory.last();
        QVERIFY(load > 0 && load <= 1);
        QFile loadavg(QStringLiteral("/proc/loadavg"));
        QVERIFY(loadavg.open(QIODevice::ReadOnly));

        // Wide bounds, from a million to ten thousand million bytes: they catch a wrong unit or a
        // failed reading, not a small error.
        QVERIFY(SystemMonitor::footprint() > 1e6);
        QVERIFY(SystemMonitor::footprint() < 1e10);
        QVERIFY(SystemMonitor::cpuTime() > 0);
        if (qEnvironmentVariableIsSet("TESSALY_DEBUG"))
            qInfo("memory %.0f of %.0f, disk free %.0f (%.3f used), cpu %.3f, loadavg %s, "
                  "footprint %.0f",
                  stats.memUsed, stats.memTotal, stats.diskFree, stats.diskUsedFraction, load,
                  loadavg.readAll().trimmed().constData(), SystemMonitor::footprint());
    }
};

// This main makes a QCoreApplication, so the test runs without a display. The .moc include after
// it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(SystemMonitorTest)
#include "tst_systemmonitor.moc"
