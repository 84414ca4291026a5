// The battery widget's figures from a power-supply tree in /sys under a fixture root: the
// time-left estimate for each way a kernel reports it, and the view holding the system monitor
// only while it is on screen.
#include "SystemMonitor.h"
#include "SystemSources.h"
#include "TimeTestModel.h"
#include "battery/BatteryText.h"
#include "battery/BatteryView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
using Files = QMap<QString, QString>;

void writeTree(const QString& root, const Files& files)
{
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = root + QStringLiteral("/sys/class/power_supply/") + it.key();
        // Opening a file for writing does not create its directory, so BAT0, BAT1 or AC is made
        // first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The trailing newline copies how sysfs attributes read, so the code under test has to
        // cope with it.
        file.write(it.value().toUtf8() + '\n');
    }
}

// A BAT0 battery at 30000000 of 40000000, a fraction of 0.75. It has no drain rate unless extra
// adds one.
Files battery(const QString& status, const Files& extra = {})
{
    Files f{{"BAT0/type", "Battery"},
            {"BAT0/status", status},
            {"BAT0/energy_now", "30000000"},
            {"BAT0/energy_full", "40000000"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        f.insert(it.key(), it.value());
    return f;
}
} // namespace

class TestBattery final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Negative values of secondsLeft are markers, not times: -1 goes with "Calculating…" and -2
    // with "Plugged in".
    void estimate_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<double>("secondsLeft");
        QTest::addColumn<QString>("status");
        QTest::newRow("energy over power")
            << battery("Discharging", {{"BAT0/power_now", "10000000"}}) << 10800.0 << "3h 0m left";
        // No energy files here, so the estimate has to come from charge: 2000000 / 1000000 is 2
        // hours. The battery is also named BAT1, so the name BAT0 cannot be assumed.
        QTest::newRow("charge over current") << Files{{"BAT1/type", "Battery"},
                                                      {"BAT1/status", "Discharging"},
                                                      {"BAT1/charge_now", "2000000"},
                                                      {"BAT1/charge_full", "4000000"},
                                                      {"BAT1/current_now", "1000000"}}
                                             << 7200.0 << "2h 0m left";
        // Energy over power would give 10800 here, so 11100 proves that the kernel's figure wins
        // when both are present.
        QTest::newRow("the kernel's own estimate")
            << battery("Discharging",
                       {{"BAT0/time_to_empty_now", "11100"}, {"BAT0/power_now", "10000000"}})
            << 11100.0 << "3h 5m left";
        QTest::newRow("no drain reported yet")
            << battery("Discharging", {{"BAT0/power_now", "0"}}) << -1.0 << "Calculating…";
        QTest::newRow("garbage drain")
            << battery("Discharging", {{"BAT0/power_now", "lots"}}) << -1.0 << "Calculating…";
        QTest::newRow("full") << battery("Full") << -2.0 << "Plugged in";
        QTest::newRow("not charging") << battery("Not charging") << -2.0 << "Plugged in";
        // With status Unknown the mains supply decides: this row and the next differ only in
        // AC/online.
        QTest::newRow("unknown on mains")
            << battery("Unknown", {{"AC/type", "Mains"}, {"AC/online", "1"}}) << -2.0
            << "Plugged in";
        QTest::newRow("unknown off mains")
            << battery("Unknown", {{"AC/type", "Mains"}, {"AC/online", "0"}}) << -1.0
            << "Calculating…";
    }

    void estimate()
    {
        QFETCH(Files, files);
        QFETCH(double, secondsLeft);
        QFETCH(QString, status);
        // A new directory for each row keeps one row's BAT1 or AC files out of the next.
        QTemporaryDir root;
        writeTree(root.path(), files);
        const auto reading = SystemSources(root.path()).battery();
        QVERIFY(reading);
        QCOMPARE(reading->secondsLeft, secondsLeft);
        QCOMPARE(BatteryText::status(reading->charging, reading->secondsLeft), status);
    }

    // Even with a power figure present, a charging battery shows no time left.
    void charging()
    {
        QTemporaryDir root;
        writeTree(root.path(), battery("Charging", {{"BAT0/power_now", "10000000"}}));
        const auto reading = SystemSources(root.path()).battery();
        QVERIFY(reading && reading->charging);
        QCOMPARE(BatteryText::status(reading->charging, reading->secondsLeft),
                 QStringLiteral("Charging"));
        QCOMPARE(BatteryText::percent(reading->fraction), QStringLiteral("75%"));
    }

    void viewHoldsTheMonitorOnlyOnScreen()
    {
        QTemporaryDir root;
        writeTree(root.path(), battery("Discharging", {{"BAT0/power_now", "10000000"}}));
        SystemMonitor monitor(SystemSources(root.path(), root.path()));
        auto model = timeTestModel(WidgetKind::battery);
        // Held by pointer so that the view can be destroyed before the monitor, whose count is
        // checked afterwards.
        auto view = std::make_unique<BatteryView>(model, Qt::blue, monitor, nullptr);
        QCOMPARE(monitor.refs(), 0); // not shown yet
        view->resize(122, 122);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QCOMPARE(monitor.refs(), 1);
        QVERIFY(monitor.isRunning());
        QCOMPARE(monitor.stats().battery, std::optional(0.75));
        QCOMPARE(monitor.stats().batterySecondsLeft, 10800.0);
        // Only the model changes; the test never hides the window itself. The count is read
        // straight away, so the view must let go of the monitor without waiting for the event
        // loop.
        model->setVisible(false); // covered
        QCOMPARE(monitor.refs(), 0);
        QVERIFY(!monitor.isRunning());
        model->setVisible(true);
        QCOMPARE(monitor.refs(), 1);
        // Destroyed while visible, so the view's end has to give back the reference that no hiding
        // released.
        view.reset();
        QCOMPARE(monitor.refs(), 0);
    }
};

QTEST_MAIN(TestBattery)
#include "tst_battery.moc"
