// The system widgets: number texts, sparkline geometry, what the stats widget shows, and the
// views' hold on a real monitor reading a fixture tree of kernel files.
#include "Catalogue.h"
#include "GpuView.h"
#include "NetworkView.h"
#include "Sparkline.h"
#include "StatsLayout.h"
#include "SystemColours.h"
#include "SystemFormat.h"
#include "SystemMonitor.h"
#include "SystemStatsView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Creates the missing parent folders and replaces any earlier content, so a test can rewrite a
// fixture file between two samples. False means that the file didn't open or took fewer bytes than
// given.
bool write(const QString& root, const QString& relative, const QByteArray& text)
{
    const QString path = root + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The config is the part that tests vary; without a "style" entry the stats view draws rings. Each
// model gets an id of its own.
WidgetModelPtr makeModel(WidgetKind kind, const ConfigMap& config = {})
{
    WidgetItem item;
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.frame = {0, 0, 320, 140};
    item.config = config;
    return std::make_shared<WidgetModel>(item);
}

/// Counts pixels close to `colour` (a few units either way per channel).
int pixelsNear(const QImage& image, const QColor& colour)
{
    int count = 0;
    // The scan lines are read as QRgb below, which needs 32-bit pixels; this format also keeps the
    // colours free of premultiplied alpha.
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = line[x];
            // Differences of up to 5 per channel count. Translucent pixels and the blended edges
            // of a shape mostly fall out, which is why callers ask for a minimum number of pixels
            // and not an exact one.
            if (qAlpha(p) > 240 && std::abs(qRed(p) - colour.red()) < 6 &&
                std::abs(qGreen(p) - colour.green()) < 6 && std::abs(qBlue(p) - colour.blue()) < 6)
                ++count;
        }
    }
    return count;
}

} // namespace

// Every test function and data row starts with a new monitor over a small tree of fake kernel
// files. A test rewrites some of those files, calls sample() and looks at the figures or at what
// the views painted. Views keep using the monitor they were built with, so they must be gone
// before it is replaced or reset; as locals of the test they end before cleanup() runs.
class SystemWidgetsTest final : public QObject {
    Q_OBJECT

private:
    // Declared before the monitor, so it is destroyed after it and the tree outlives its reader.
    QTemporaryDir m_root;
    std::unique_ptr<SystemMonitor> m_monitor;

    // Call this before building the monitor that shall see the battery. The percentage is a whole
    // number as text, so "15" becomes the fraction 0.15.
    void setBattery(const QByteArray& percent, const QByteArray& status)
    {
        QVERIFY(
            write(m_root.path(), QStringLiteral("sys/class/power_supply/BAT0/type"), "Battery\n"));
        QVERIFY(write(m_root.path(), QStringLiteral("sys/class/power_supply/BAT0/capacity"),
                      percent + "\n"));
        QVERIFY(write(m_root.path(), QStringLiteral("sys/class/power_supply/BAT0/status"),
                      status + "\n"));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_root.isValid());
        // Counters since boot: 100 + 100 busy and 800 idle. A load comes from the difference
        // between two samples, so tests that rewrite this line must go on from these numbers.
        QVERIFY(write(m_root.path(), QStringLiteral("proc/stat"), "cpu  100 0 100 800 0 0 0 0\n"));
        // Memory in use is the total less what is available, here 4000000 kB; MemFree doesn't
        // enter into it.
        QVERIFY(write(m_root.path(), QStringLiteral("proc/meminfo"),
                      "MemTotal: 8000000 kB\nMemFree: 2000000 kB\nMemAvailable: 4000000 kB\n"));
        // The first number after the interface name is bytes received, the ninth bytes sent: 1000
        // in and 2000 out.
        QVERIFY(write(m_root.path(), QStringLiteral("proc/net/dev"),
                      "Inter-| Receive | Transmit\n face |bytes packets|bytes packets\n"
                      "  eth0: 1000 1 0 0 0 0 0 0 2000 1 0 0 0 0 0 0\n"));
        // The folder exists but holds no card, so a GPU read finds nothing until a test adds
        // card0.
        QDir(m_root.path()).mkpath(QStringLiteral("sys/class/drm"));
        m_monitor = std::make_unique<SystemMonitor>(SystemSources(m_root.path(), m_root.path()));
    }

    void cleanup()
    {
        // The monitor goes first, so that nothing reads the tree while it is being deleted.
        m_monitor.reset();
        // Battery and card files written by one test must not show up in the next. This removes
        // the root folder too, hence the mkpath after it.
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
    }

    void percent_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.47") << 0.47 << "47%";
        // 0.29 * 100 is 28.999999999999996 in floating point, so plainly cutting off the decimals
        // would show 28%.
        QTest::newRow("decimal .29 is not 28") << 0.29 << "29%";
        // 99.9 is cut to 99, so 100% shows only when the value is really full, apart from tiny
        // floating point errors.
        QTest::newRow("cut, not rounded") << 0.999 << "99%";
        QTest::newRow("zero") << 0.0 << "0%";
        QTest::newRow("full") << 1.0 << "100%";
        // A fraction computed as 0 / 0 must still give a readable text.
        QTest::newRow("not a number") << qQNaN() << "0%";
    }
    void percent()
    {
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QCOMPARE(SystemFormat::percent(fraction), text);
    }

    void byteTexts_data()
    {
        QTest::addColumn<bool>("rate");
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("text");
        const double mb = 1024.0 * 1024.0;
        QTest::newRow("memory zero is a number") << false << 0.0 << "0 MB";
        QTest::newRow("memory half a megabyte") << false << 0.5 * mb << "0.5 MB";
        QTest::newRow("memory megabytes") << false << 512 * mb << "512 MB";
        QTest::newRow("memory no zero fill") << false << 8 * 1024 * mb << "8 GB";
        QTest::newRow("memory gigabytes") << false << 7.5 * 1024 * mb << "7.5 GB";
        // Shortened to fewer digits this would read "1024 MB", so the unit has to be chosen with
        // the rounding in mind.
        QTest::newRow("memory rounding carries") << false << 1023.99 * mb << "1 GB";
        QTest::newRow("memory terabytes") << false << 2.25 * 1024 * 1024 * mb << "2.25 TB";
        // 1000 / 1024 is about 0.98, yet it isn't rounded up to 1: rates below one full KB/s read
        // as zero. From 1024 on fractions count, so 1536 gives 1.5.
        QTest::newRow("rate 1000 B/s") << true << 1000.0 << "0 KB/s";
        QTest::newRow("rate 1023 B/s") << true << 1023.0 << "0 KB/s";
        QTest::newRow("rate one and a half KB/s") << true << 1536.0 << "1.5 KB/s";
        // A rate below zero is shown as zero, without a minus sign.
        QTest::newRow("rate negative") << true << -5000.0 << "0 KB/s";
        QTest::newRow("rate megabytes") << true << 10 * mb << "10 MB/s";
        QTest::newRow("rate gigabytes") << true << 1.5 * 1024 * mb << "1.5 GB/s";
    }
    void byteTexts()
    {
        QFETCH(bool, rate);
        QFETCH(double, bytes);
        QFETCH(QString, text);
        // The expected texts use a decimal point, so the locale of the machine must not decide.
        // The setting is global and stays in force for the tests that follow.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(rate ? SystemFormat::transferRate(bytes) : SystemFormat::memorySize(bytes), text);
    }

    void sparklinePoints()
    {
        // n values over the width, y down from the top; out-of-range values stay in the box.
        const QList<QPointF> p = Sparkline::points({0, 0.5, 1, 2, -1}, 100, 40);
        // Five values make four steps of 100 / 4 = 25. The value 0.5 lands at 40 * (1 - 0.5) = 20,
        // while 2 is held at the top (0) and -1 at the bottom (40).
        QCOMPARE(p, (QList<QPointF>{{0, 40}, {25, 20}, {50, 0}, {75, 0}, {100, 40}}));
        // One value has no step to divide the width by; it sits at x = 0, with y = 40 * (1 - 0.25)
        // = 30.
        QCOMPARE(Sparkline::points({0.25}, 100, 40), (QList<QPointF>{{0, 30}}));
        QVERIFY(Sparkline::points({}, 100, 40).isEmpty());
    }

    void networkScale_data()
    {
        QTest::addColumn<QList<double>>("in");
        QTest::addColumn<QList<double>>("out");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("peakHeight");
        // 10 KB/s of traffic on the floor scale stays near the bottom; a 10 MB/s peak reaches
        // the top; the two curves share one scale.
        QTest::newRow("idle") << QList<double>{10240, 10240} << QList<double>{0, 0} << 65536.0
                              << 10240 / 65536.0;
        QTest::newRow("peak in") << QList<double>{10240, 10485760} << QList<double>{5242880, 0}
                                 << 10485760.0 << 1.0;
        // Here the outgoing peak sets the scale, so the incoming peak reaches only 100000 / 200000
        // = 0.5.
        QTest::newRow("peak out") << QList<double>{0, 100000} << QList<double>{200000, 0}
                                  << 200000.0 << 0.5;
    }
    void networkScale()
    {
        QFETCH(QList<double>, in);
        QFETCH(QList<double>, out);
        QFETCH(double, scale);
        QFETCH(double, peakHeight);
        QCOMPARE(Sparkline::networkScale(in, out), scale);
        const QList<double> scaled = Sparkline::scaled(in, scale);
        // Only the incoming curve is measured. max_element is dereferenced unchecked, so each row
        // needs at least one incoming value.
        QCOMPARE(*std::max_element(scaled.begin(), scaled.end()), peakHeight);
    }

    void statsLayout_data()
    {
        QTest::addColumn<std::optional<double>>("battery");
        QTest::addColumn<bool>("charging");
        QTest::addColumn<QStringList>("ringLabels");
        QTest::addColumn<QString>("lastDetail");
        QTest::addColumn<QColor>("ringColour");
        QTest::addColumn<int>("bars");
        // Without a battery: three rings, three bars. A low battery is red as a ring and green
        // as a bar; charging says so and shows the bolt.
        QTest::newRow("no battery")
            << std::optional<double>() << false << QStringList{"CPU", "Memory", "Disk"}
            << "500 MB free" << SystemColours::orange(true) << 3;
        QTest::newRow("battery 15 %")
            << std::optional(0.15) << false << QStringList{"CPU", "Memory", "Disk", "Battery"}
            << "15%" << SystemColours::red(true) << 4;
        QTest::newRow("battery 20 % charging")
            << std::optional(0.2) << true << QStringList{"CPU", "Memory", "Disk", "Charging"}
            << "20%" << SystemColours::green(true) << 4;
    }
    void statsLayout()
    {
        QFETCH(std::optional<double>, battery);
        QFETCH(bool, charging);
        QFETCH(QStringList, ringLabels);
        QFETCH(QString, lastDetail);
        QFETCH(QColor, ringColour);
        QFETCH(int, bars);
        QLocale::setDefault(QLocale::c());
        SystemStats stats;
        stats.cpu = 0.47;
        // 3 of 12 GB gives the ring value 0.25 checked below, while the ring's text is the amount
        // in use, "3 GB".
        stats.memUsed = 3.0 * 1024 * 1024 * 1024;
        stats.memTotal = 12.0 * 1024 * 1024 * 1024;
        stats.diskUsedFraction = 0.5;
        stats.diskFree = 500.0 * 1024 * 1024;
        stats.battery = battery;
        stats.charging = charging;
        const QColor accent(10, 132, 255);
        const QList<Ring> rings = StatsLayout::rings(stats, accent, true);
        QStringList labels;
        for (const Ring& r : rings)
            labels.append(r.label);
        QCOMPARE(labels, ringLabels);
        QCOMPARE(rings.last().detail, lastDetail);
        QCOMPARE(rings.last().color, ringColour);
        // Only a charging battery carries a symbol; neither the disk ring nor a discharging
        // battery has one.
        QCOMPARE(rings.last().symbol.has_value(), charging);
        QCOMPARE(rings.at(0).detail, QStringLiteral("47%"));
        QCOMPARE(rings.at(0).color, accent);
        QCOMPARE(rings.at(1).value, 0.25);
        QCOMPARE(rings.at(1).detail, QStringLiteral("3 GB"));
        const QList<Bar> barList = StatsLayout::bars(stats, accent, true);
        QCOMPARE(barList.size(), bars);
        // The disk bar shows the share used, unlike the disk ring, whose text is the free space.
        QCOMPARE(barList.at(2).text, QStringLiteral("50%"));
        // Holds for the 15 % row too, where the ring of the same battery is red.
        if (battery)
            QCOMPARE(barList.last().color, SystemColours::green(true));
    }

    void styleNames_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<int>("style");
        QTest::newRow("rings") << "rings" << int(StatsLayout::Style::rings);
        QTest::newRow("bars") << "bars" << int(StatsLayout::Style::bars);
        QTest::newRow("network") << "network" << int(StatsLayout::Style::network);
        // Two fallbacks exist side by side: unknown or empty text gives bars, while a value that
        // isn't text gives rings, as the end of the test shows.
        QTest::newRow("anything else is bars") << "pie" << int(StatsLayout::Style::bars);
        QTest::newRow("empty is bars") << "" << int(StatsLayout::Style::bars);
    }
    void styleNames()
    {
        // The style travels as an int, which test columns can hold and print without registering
        // the enum.
        QFETCH(QString, configured);
        QFETCH(int, style);
        QCOMPARE(int(StatsLayout::style(configured)), style);
        // A number where text belongs reads as the default, the rings.
        const auto model = makeModel(WidgetKind::systemStats, {{"style", ConfigValue(3.0)}});
        // This part doesn't depend on the row. The view only needs to exist, not to be shown, for
        // its style to be read.
        SystemStatsView view(model, *m_monitor, QColor(10, 132, 255));
        QCOMPARE(view.style(), StatsLayout::Style::rings);
    }

    // A view holds the monitor while it is shown and its model is visible; losing either one
    // releases the hold. refs() counts all holding views, gpuRefs() only those that need graphics
    // figures, and the monitor runs while refs() is above zero.
    void viewsHoldTheMonitorOnlyOnScreen()
    {
        const auto stats = makeModel(WidgetKind::systemStats);
        const auto gpu = makeModel(WidgetKind::gpu);
        auto statsView = std::make_unique<SystemStatsView>(stats, *m_monitor, QColor(Qt::blue));
        auto gpuView = std::make_unique<GpuView>(gpu, *m_monitor, QColor(Qt::blue));
        // Building the views takes no hold yet; show() does.
        QCOMPARE(m_monitor->refs(), 0);
        statsView->show();
        gpuView->show();
        QCOMPARE(m_monitor->refs(), 2);
        QCOMPARE(m_monitor->gpuRefs(), 1);
        QVERIFY(m_monitor->isRunning());
        // Covered: the model is not visible; the GPU reads stop with it.
        gpu->setVisible(false);
        QCOMPARE(m_monitor->gpuRefs(), 0);
        QCOMPARE(m_monitor->refs(), 1);
        stats->setVisible(false);
        QCOMPARE(m_monitor->refs(), 0);
        QVERIFY(!m_monitor->isRunning());
        // The view was never hidden, so making the model visible again is enough to take the hold
        // back.
        stats->setVisible(true);
        QCOMPARE(m_monitor->refs(), 1);
        // Hidden view, then a view that goes away while on screen, give their holds back.
        statsView->hide();
        QCOMPARE(m_monitor->refs(), 0);
        statsView->show();
        // The GPU view is still shown from before, so this restores its hold and makes two with
        // the stats view.
        gpu->setVisible(true);
        QCOMPARE(m_monitor->refs(), 2);
        // Destroyed while shown and without hide(), so the destructor path has to release the
        // hold. A count left over would keep the monitor running with no view to serve.
        statsView.reset();
        gpuView.reset();
        QCOMPARE(m_monitor->refs(), 0);
        QCOMPARE(m_monitor->gpuRefs(), 0);
        QVERIFY(!m_monitor->isRunning());
    }

    void lowBatteryRingIsRed()
    {
        setBattery("15", "Discharging");
        // Replaces the monitor from init(), now that the battery files exist. No view has been
        // built yet, so none is left with a reference to the old one.
        m_monitor = std::make_unique<SystemMonitor>(SystemSources(m_root.path(), m_root.path()));
        const auto rings = makeModel(WidgetKind::systemStats);
        const auto bars =
            makeModel(WidgetKind::systemStats, {{"style", ConfigValue(QStringLiteral("bars"))}});
        SystemStatsView ringView(rings, *m_monitor, QColor(10, 132, 255));
        SystemStatsView barView(bars, *m_monitor, QColor(10, 132, 255));
        // A black window with white text makes the views dark, and keeps the background far from
        // the red and green being counted.
        QPalette dark;
        dark.setColor(QPalette::Window, Qt::black);
        dark.setColor(QPalette::WindowText, Qt::white);
        for (QWidget* v : {static_cast<QWidget*>(&ringView), static_cast<QWidget*>(&barView)}) {
            v->setPalette(dark);
            v->resize(320, 120);
            v->show();
        }
        // No sample() is called here: showing the views starts the monitor, and the battery figure
        // may take a few turns of the event loop to arrive.
        QTRY_VERIFY(m_monitor->stats().battery.has_value());
        QCOMPARE(*m_monitor->stats().battery, 0.15);
        // grab() renders the widget at once, so the image has the current figures whether or not a
        // repaint is still pending.
        const QImage ring = ringView.grab().toImage();
        const QImage bar = barView.grab().toImage();
        QVERIFY(pixelsNear(ring, SystemColours::red(true)) > 50);
        // Exactly zero is a fair demand, because nothing else in either picture uses the other
        // battery colour.
        QCOMPARE(pixelsNear(ring, SystemColours::green(true)), 0);
        QVERIFY(pixelsNear(bar, SystemColours::green(true)) > 20);
        QCOMPARE(pixelsNear(bar, SystemColours::red(true)), 0);
    }

    void ringsRedrawOnlyWhatTheyShow()
    {
        const auto model = makeModel(WidgetKind::systemStats);
        SystemStatsView view(model, *m_monitor, QColor(10, 132, 255));
        view.resize(320, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The first paints must be over before counting starts, or they would be taken for redraws
        // caused by a sample.
        QTRY_VERIFY(view.paintCount() > 0);
        QCoreApplication::processEvents();
        auto settle = [&] {
            QTest::qWait(50); // a posted repaint, if one was asked for, happens in this time
            return view.paintCount();
        };
        // A processor share of 20 % from here on.
        QVERIFY(write(m_root.path(), QStringLiteral("proc/stat"), "cpu  200 0 200 1600 0 0 0 0\n"));
        m_monitor->sample();
        // The baseline is taken after this sample, because the change to 20 % may itself cause a
        // redraw.
        int paints = settle();
        // 40 kB more memory in use and another 20 % sample: the texts ("4 GB", the percents)
        // and arcs stay as drawn, so nothing is redrawn.
        QVERIFY(write(m_root.path(), QStringLiteral("proc/stat"), "cpu  300 0 300 2400 0 0 0 0\n"));
        QVERIFY(write(m_root.path(), QStringLiteral("proc/meminfo"),
                      "MemTotal: 8000000 kB\nMemFree: 2000000 kB\nMemAvailable: 3999960 kB\n"));
        m_monitor->sample();
        QCOMPARE(settle(), paints);
        // A busier processor: only the first of the three cells is redrawn.
        QVERIFY(write(m_root.path(), QStringLiteral("proc/stat"), "cpu  900 0 300 2500 0 0 0 0\n"));
        m_monitor->sample();
        QTRY_VERIFY(view.paintCount() > paints);
        const QRect cpuCell = view.lastPaintArea();
        // With a width of 320 a cell is about 106 wide. The 2 pixels of slack allow for rounding
        // and antialiasing, yet a repaint reaching into the memory cell still fails.
        QVERIFY2(cpuCell.right() < view.width() / 3 + 2, qPrintable(QString::number(cpuCell.right())));
        QVERIFY(cpuCell.height() > 50); // the ring and its texts
        paints = settle();
        // A gigabyte more in use, the processor as busy as before: the memory cell alone.
        QVERIFY(write(m_root.path(), QStringLiteral("proc/stat"), "cpu  1500 0 300 2600 0 0 0 0\n"));
        QVERIFY(write(m_root.path(), QStringLiteral("proc/meminfo"),
                      "MemTotal: 8000000 kB\nMemFree: 1000000 kB\nMemAvailable: 3000000 kB\n"));
        m_monitor->sample();
        QTRY_VERIFY(view.paintCount() > paints);
        const QRect memoryCell = view.lastPaintArea();
        // The area must lie within the middle third, about 104 to 215, and so touch neither the
        // processor nor the disk cell.
        QVERIFY(memoryCell.left() >= view.width() / 3 - 2);
        QVERIFY(memoryCell.right() < 2 * view.width() / 3 + 2);
    }

    void gpuStatusText_data()
    {
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("busyPercent"); // written for card0; empty: no card
        QTest::addColumn<QString>("text");
        // Neither shown nor sampled, so the view can't know yet whether there is a card and must
        // not claim that there is none.
        QTest::newRow("not read yet") << false << QString() << GpuView::readingText();
        QTest::newRow("read, no card") << true << QString() << GpuView::noGpuText();
        // With figures to draw, the status text is empty.
        QTest::newRow("read, a card") << true << QStringLiteral("35") << QString();
    }
    void gpuStatusText()
    {
        QFETCH(bool, read);
        QFETCH(QString, busyPercent);
        QFETCH(QString, text);
        // The card has to be in the tree before the view is shown and the monitor samples.
        if (!busyPercent.isEmpty())
            QVERIFY(write(m_root.path(),
                          QStringLiteral("sys/class/drm/card0/device/gpu_busy_percent"),
                          busyPercent.toUtf8() + "\n"));
        const auto gpu = makeModel(WidgetKind::gpu);
        GpuView view(gpu, *m_monitor, QColor(Qt::blue));
        view.resize(200, 140);
        if (read) {
            // Shown before sampling, because graphics figures are read only while a view holds
            // them; gpuRefs() confirms the hold.
            view.show();
            m_monitor->sample();
            QCOMPARE(m_monitor->gpuRefs(), 1);
        }
        QTRY_COMPARE(view.statusText(), text);
    }

    // Both views share one monitor, so every sample reaches both. Each has to compare the figures
    // it draws and ignore a change in the others.
    void redrawsOnlyForItsOwnFigures()
    {
        const auto gpu = makeModel(WidgetKind::gpu);
        const auto net = makeModel(WidgetKind::network, {{"history", ConfigValue(false)}});
        GpuView gpuView(gpu, *m_monitor, QColor(Qt::blue));
        NetworkView netView(net, *m_monitor, QColor(Qt::blue));
        gpuView.resize(200, 140);
        netView.resize(240, 140);
        gpuView.show();
        netView.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gpuView));
        QVERIFY(QTest::qWaitForWindowExposed(&netView));
        QTRY_VERIFY(gpuView.paintCount() > 0 && netView.paintCount() > 0);
        QCoreApplication::processEvents();
        // Taken after the first paints have settled; the checks below compare against these two
        // counts.
        const int gpuPaints = gpuView.paintCount();
        const int netPaints = netView.paintCount();
        // Network traffic only: the GPU view stays as drawn, the network view redraws.
        QVERIFY(write(m_root.path(), QStringLiteral("proc/net/dev"),
                      "Inter-| Receive | Transmit\n face |bytes packets|bytes packets\n"
                      "  eth0: 9001000 1 0 0 0 0 0 0 2000 1 0 0 0 0 0 0\n"));
        m_monitor->sample();
        QVERIFY(m_monitor->stats().netIn > 0);
        QTRY_VERIFY(netView.paintCount() > netPaints);
        // Gives a repaint wrongly asked for by the GPU view the chance to happen, so that the
        // equal count below means something.
        QCoreApplication::processEvents();
        QCOMPARE(gpuView.paintCount(), gpuPaints);
        // The first graphics figures reach the GPU view.
        QVERIFY(write(m_root.path(), QStringLiteral("sys/class/drm/card0/device/gpu_busy_percent"),
                      "35\n"));
        m_monitor->sample();
        QCOMPARE(m_monitor->stats().gpu, std::optional(0.35));
        QTRY_VERIFY(gpuView.paintCount() > gpuPaints);
    }
};

QTEST_MAIN(SystemWidgetsTest)
#include "tst_systemwidgets.moc"
