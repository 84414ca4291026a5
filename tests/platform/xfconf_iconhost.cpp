// The XFCE adapter against the real xfconf-query and xfconf daemon on a private session bus:
// a style never set, hidden, set back, and reset to never set again.
#include "iconhost/IconHostChangeWatch.h"
#include "iconhost/XfceIconHost.h"

#include <QProcess>
#include <QSignalSpy>

#include <QTest>

using Setting = DesktopIconHost::Setting;

class XfconfIconHost final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void styleRoundTrips()
    {
        XfceIconHost host;
        const Result<Setting> fresh = host.read(20);
        QVERIFY2(fresh.ok(), qPrintable(fresh.error()));
        QCOMPARE(fresh.value(), Setting()); // a fresh xfconf has no style: files are shown
        QVERIFY(host.showsIcons(fresh.value()));

        QVERIFY(host.write(host.hiddenSetting(), 20).ok()); // creates the property
        QCOMPARE(host.read(20).value(), Setting("0"));
        QVERIFY(!host.showsIcons(host.read(20).value()));

        QVERIFY(host.write(Setting("1"), 20).ok()); // the property exists now
        QCOMPARE(host.read(20).value(), Setting("1"));

        QVERIFY(host.write(Setting(), 20).ok()); // back to never set
        QCOMPARE(host.read(20).value(), Setting());
    }

    void theDaemonAnnouncesEachChange()
    {
        XfceIconHost host;
        IconHostChangeWatch watch(host.changeSignals(), QDBusConnection::sessionBus());
        QCOMPARE(watch.watched(), 2);
        QSignalSpy changed(&watch, &IconHostChangeWatch::changed);
        QVERIFY(host.write(host.hiddenSetting(), 20).ok());
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10000);
        QVERIFY(host.write(Setting(), 20).ok()); // reset: removed
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 10000);

        // Another property of the same channel is none of our business.
        QCOMPARE(QProcess::execute(QStringLiteral("xfconf-query"),
                                   {"-c", "xfce4-desktop", "-p", "/desktop-icons/icon-size",
                                    "-n", "-t", "int", "-s", "48"}),
                 0);
        QVERIFY(host.write(Setting("1"), 20).ok());
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 10000);
        QTest::qWait(200);
        QCOMPARE(changed.count(), 3);
    }
};

QTEST_GUILESS_MAIN(XfconfIconHost)
#include "xfconf_iconhost.moc"
