// LXQt's desktop reads its settings only when it starts: a reload turns it off, waits for the
// quitting desktop (which saves its own settings) to leave the bus, writes the setting again
// and starts it with the profile it ran with, all through a fake pcmanfm-qt and a stand-in
// desktop that owns PCManFM-Qt's name on a private session bus.
#include "FakeHostTools.h"

#include "iconhost/LxqtIconHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSettings>
#include <QTest>

namespace {
const QString service = QString::fromLatin1(LxqtIconHost::busName);

bool nameOnBus()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(service);
}
} // namespace

class BusLxqtIconHost final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(QDBusConnection::sessionBus().isConnected()); }

    void profileOf_data()
    {
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QString>("profile");
        QTest::newRow("LXQt's session") << QStringList{"pcmanfm-qt", "--desktop", "--profile=lxqt"}
                                        << "lxqt";
        QTest::newRow("no option") << QStringList{"/usr/bin/pcmanfm-qt", "--desktop"} << "default";
        QTest::newRow("short option") << QStringList{"pcmanfm-qt", "-p", "work", "--desktop"}
                                      << "work";
        QTest::newRow("long option, apart") << QStringList{"pcmanfm-qt", "--profile", "lxqt"}
                                            << "lxqt";
    }

    void profileOf()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(QString, profile);
        QCOMPARE(LxqtIconHost::profileOf(commandLine), profile);
    }

    void reloadRestartsTheRunningDesktop_data()
    {
        QTest::addColumn<QStringList>("arguments"); // the running desktop's
        QTest::addColumn<QString>("profile");
        QTest::newRow("started by LXQt") << QStringList{"--desktop", "--profile=lxqt"} << "lxqt";
        QTest::newRow("started without a profile") << QStringList{"--desktop"} << "default";
    }

    void reloadRestartsTheRunningDesktop()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, profile);
        FakeHostTools tools;
        QProcess desktop;
        desktop.start(QStringLiteral(FAKE_PCMANFM_DESKTOP), arguments);
        QVERIFY(desktop.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(nameOnBus(), 20000);

        LxqtIconHost host(tools.folder());
        QCOMPARE(host.profile(), profile);
        const QString file = tools.folder() + "/pcmanfm-qt/" + profile + "/settings.conf";
        QCOMPARE(host.settingsPath(), file);
        QVERIFY(host.write(host.hiddenSetting(), 20).ok());
        QCOMPARE(QSettings(file, QSettings::IniFormat).value("Desktop/HideItems"),
                 QVariant("true"));
        QVERIFY(tools.calls().isEmpty()); // the file alone

        const Result<void> reloaded = host.reload(20);
        QVERIFY2(reloaded.ok(), qPrintable(reloaded.error()));
        QVERIFY(!nameOnBus());
        QVERIFY(desktop.waitForFinished(5000));
        const QStringList off = {"pcmanfm-qt", "--desktop-off"};
        const QStringList on = {"pcmanfm-qt", "--desktop", "--profile=" + profile};
        // Started detached: it logs when it gets going.
        QTRY_COMPARE_WITH_TIMEOUT(tools.calls(), (QList<QStringList>{off, on}), 20000);
        // Ours, written after the quitting desktop saved its own.
        QCOMPARE(QSettings(file, QSettings::IniFormat).value("Desktop/HideItems"),
                 QVariant("true"));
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
        QVERIFY(!nameOnBus());
        LxqtIconHost host(tools.folder());
        QCOMPARE(host.profile(), QStringLiteral("lxqt")); // the session's, for its next start
        QVERIFY(host.write(host.hiddenSetting(), 20).ok());
        QVERIFY(host.reload(20).ok());
        QVERIFY(tools.calls().isEmpty());
    }
};

QTEST_GUILESS_MAIN(BusLxqtIconHost)
#include "bus_lxqticonhost.moc"
