// LXQt's desktop reads its settings only when it starts: a reload turns it off, writes the
// setting again (the closing desktop may have saved its own) and starts it, all through a
// fake pcmanfm-qt while its name is on a private session bus.
#include "FakeHostTools.h"

#include "iconhost/LxqtIconHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSettings>
#include <QTest>

namespace {
const QString service = QStringLiteral("org.pcmanfm.PcmanfmQt");
}

class BusLxqtIconHost final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(QDBusConnection::sessionBus().isConnected()); }

    void reloadRestartsTheRunningDesktop()
    {
        FakeHostTools tools;
        QVERIFY(QDBusConnection::sessionBus().registerService(service));
        LxqtIconHost host(tools.folder());
        QVERIFY(host.write(host.hiddenSetting(), 20).ok());
        QVERIFY(tools.calls().isEmpty()); // the file alone

        const Result<void> reloaded = host.reload(20);
        QVERIFY2(reloaded.ok(), qPrintable(reloaded.error()));
        const QStringList off = {"pcmanfm-qt", "--desktop-off"};
        const QStringList on = {"pcmanfm-qt", "--desktop", "--profile=lxqt"};
        // Started detached: it logs when it gets going.
        QTRY_COMPARE_WITH_TIMEOUT(tools.calls(), (QList<QStringList>{off, on}), 20000);
        QCOMPARE(QSettings(host.settingsPath(), QSettings::IniFormat).value("Desktop/HideItems"),
                 QVariant("true"));
        QVERIFY(QDBusConnection::sessionBus().unregisterService(service));
    }

    void aDesktopThatWillNotStopIsAnError()
    {
        FakeHostTools tools;
        QVERIFY(QDBusConnection::sessionBus().registerService(service));
        tools.failing("write");
        LxqtIconHost host(tools.folder());
        QVERIFY(host.write(host.hiddenSetting(), 20).ok());
        QVERIFY(host.reload(20).error().contains("fake failure"));
        QCOMPARE(tools.calls().size(), 1); // not started again
        QVERIFY(QDBusConnection::sessionBus().unregisterService(service));
    }

    void noRunningDesktopNeedsNoReload()
    {
        FakeHostTools tools;
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(service));
        LxqtIconHost host(tools.folder());
        QVERIFY(host.write(host.hiddenSetting(), 20).ok());
        QVERIFY(host.reload(20).ok());
        QVERIFY(tools.calls().isEmpty());
    }
};

QTEST_GUILESS_MAIN(BusLxqtIconHost)
#include "bus_lxqticonhost.moc"
