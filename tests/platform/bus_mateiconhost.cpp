// MATE: showing the icons again starts Caja's desktop when no Caja runs on the session bus (one
// started for the desktop alone quits when the icons go), through fake gsettings and caja.
#include "FakeHostTools.h"

#include "iconhost/GSettingsIconHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

class BusMateIconHost final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(QDBusConnection::sessionBus().isConnected()); }

    void showingStartsCajaWhenNoneRuns_data()
    {
        QTest::addColumn<bool>("cajaRuns");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("started");
        QTest::newRow("shown, no Caja") << false << "true" << true;
        QTest::newRow("shown, Caja runs") << true << "true" << false;
        QTest::newRow("hidden, no Caja") << false << "false" << false;
    }

    void showingStartsCajaWhenNoneRuns()
    {
        QFETCH(bool, cajaRuns);
        QFETCH(QString, written);
        QFETCH(bool, started);
        FakeHostTools tools;
        const QString caja = QStringLiteral("org.mate.Caja");
        if (cajaRuns)
            QVERIFY(QDBusConnection::sessionBus().registerService(caja));
        auto host = GSettingsIconHost::mate();
        QVERIFY(host->write(written, 20).ok());
        QVERIFY(host->reload(20).ok());
        const QStringList start = {"caja", "-n", "--force-desktop"};
        if (started) {
            // Started detached: it logs when it gets going.
            QTRY_VERIFY_WITH_TIMEOUT(tools.calls().contains(start), 20000);
        } else {
            QTest::qWait(300);
            QVERIFY(!tools.calls().contains(start));
        }
        if (cajaRuns)
            QVERIFY(QDBusConnection::sessionBus().unregisterService(caja));
    }
};

QTEST_GUILESS_MAIN(BusMateIconHost)
#include "bus_mateiconhost.moc"
