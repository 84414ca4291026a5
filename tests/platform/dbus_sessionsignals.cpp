// Runs under dbus-run-session: a fake logind on a private system bus of its own and fake
// screen savers on the private session bus.
#include "LogindSessionSignals.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

/// The parts of logind's manager that the session source calls.
class FakeManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public Q_SLOTS:
    QDBusObjectPath GetSession(const QString& id)
    {
        asked = id;
        return QDBusObjectPath(sessionPath);
    }
    QDBusObjectPath GetSessionByPID(uint) { return QDBusObjectPath(sessionPath); }

public:
    QString asked;
};

/// A session whose Active and LockedHint properties can be read.
class FakeSession final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool Active READ active)
    Q_PROPERTY(bool LockedHint READ lockedHint)
public:
    bool active() const { return isActive; }
    bool lockedHint() const { return isLocked; }
    bool isActive = true;
    bool isLocked = false;
};

/// A screen saver that answers GetActive; the test sends its ActiveChanged signals.
class FakeScreenSaver final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public Q_SLOTS:
    bool GetActive() { return active; }

public:
    bool active = false;
};
} // namespace

class TestSessionSignals final : public QObject {
    Q_OBJECT
private:
    QProcess m_systemDaemon;
    QString m_systemAddress;
    std::unique_ptr<QDBusConnection> m_logind;
    QDBusConnection m_saverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                               QStringLiteral("fake-saver"));
    FakeManager m_manager;
    FakeSession m_session;
    FakeScreenSaver m_saver;

    QDBusConnection systemBus() const
    {
        return QDBusConnection::connectToBus(m_systemAddress, QStringLiteral("client-system"));
    }
    static void send(QDBusConnection& bus, const QString& path, const QString& interface,
                     const QString& name, const QVariantList& args)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(args);
        QVERIFY(bus.send(signal));
    }
    void sleep(bool on)
    {
        send(*m_logind, QStringLiteral("/org/freedesktop/login1"),
             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
             {on});
    }
    void sessionSignal(const QString& name, const QString& path = sessionPath)
    {
        send(*m_logind, path, sessionInterface, name, {});
    }
    void propertiesChanged(const QVariantMap& changed, const QStringList& invalidated = {})
    {
        send(*m_logind, sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("PropertiesChanged"), {sessionInterface, changed, invalidated});
    }
    /// Changes the session's LockedHint and tells, as logind does.
    void setLockedHint(bool on)
    {
        m_session.isLocked = on;
        propertiesChanged({{QStringLiteral("LockedHint"), on}});
    }
    void saverActive(bool on, const QString& interface = QStringLiteral("org.freedesktop.ScreenSaver"),
                     const QString& path = QStringLiteral("/org/freedesktop/ScreenSaver"))
    {
        send(m_saverBus, path, interface, QStringLiteral("ActiveChanged"), {on});
    }
    /// Waits until the source has dealt with everything the fake logind sent so far: signals
    /// from one sender arrive in order, and this one's effect can be seen.
    void systemBusDone(LogindSessionSignals& source)
    {
        QSignalSpy resigned(&source, &SessionSignals::sessionDidResignActive);
        QSignalSpy active(&source, &SessionSignals::sessionDidBecomeActive);
        m_session.isActive = false;
        propertiesChanged({{QStringLiteral("Active"), false}});
        QTRY_COMPARE(resigned.size(), 1);
        m_session.isActive = true;
        propertiesChanged({{QStringLiteral("Active"), true}});
        QTRY_COMPARE(active.size(), 1);
    }
    /// The same for the fake screen saver: a call on the connection the source listens on is
    /// answered after the saver's earlier signals, whose deliveries are queued before the reply.
    void sessionBusDone()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            m_saverBus.baseService(), QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetActive"));
        QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(call));
        QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
        QVERIFY(finished.wait(5000));
        QVERIFY(!watcher.isError());
    }
    /// Waits until the source has found the session it watches.
    static void waitUntilWatching(LogindSessionSignals& source)
    {
        QSignalSpy found(&source, &LogindSessionSignals::sessionFound);
        QVERIFY(found.wait(5000));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A bus of its own stands in for the system bus, so the two are never confused.
        m_systemDaemon.start(QStringLiteral("dbus-daemon"),
                             {"--config-file=" TESSALY_TEST_BUS_CONFIG, "--nofork",
                              "--print-address=1"});
        QVERIFY(m_systemDaemon.waitForStarted());
        QTRY_VERIFY(m_systemDaemon.canReadLine());
        m_systemAddress = QString::fromUtf8(m_systemDaemon.readLine().trimmed());
        m_logind = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_systemAddress, QStringLiteral("fake-logind")));
        QVERIFY(m_logind->isConnected());
        QVERIFY(m_logind->registerService(QStringLiteral("org.freedesktop.login1")));
        QVERIFY(m_logind->registerObject(QStringLiteral("/org/freedesktop/login1"), &m_manager,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(m_logind->registerObject(sessionPath, &m_session,
                                         QDBusConnection::ExportAllProperties));
        QVERIFY(m_saverBus.isConnected());
        QVERIFY(m_saverBus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &m_saver,
                                          QDBusConnection::ExportAllSlots));
        qputenv("XDG_SESSION_ID", "c7");
    }
    void init()
    {
        m_session.isActive = true;
        m_session.isLocked = false;
        m_saver.active = false;
    }
    void cleanup()
    {
        m_saverBus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("client-system"));
        m_logind.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
        m_systemDaemon.kill();
        m_systemDaemon.waitForFinished();
    }

    void sleepAndActiveFollowTheSession()
    {
        LogindSessionSignals source(systemBus(), QDBusConnection::sessionBus());
        QSignalSpy asleep(&source, &SessionSignals::screensDidSleep);
        QSignalSpy awake(&source, &SessionSignals::screensDidWake);
        QSignalSpy resigned(&source, &SessionSignals::sessionDidResignActive);
        QSignalSpy active(&source, &SessionSignals::sessionDidBecomeActive);
        waitUntilWatching(source);
        QCOMPARE(m_manager.asked, QStringLiteral("c7"));
        QCOMPARE(source.sessionPath(), sessionPath);

        sleep(true);
        QTRY_COMPARE(asleep.size(), 1);
        sleep(true); // the same state again: nothing told
        sleep(false);
        QTRY_COMPARE(awake.size(), 1);
        QCOMPARE(asleep.size(), 1);

        m_session.isActive = false;
        propertiesChanged({{QStringLiteral("Active"), false}});
        QTRY_COMPARE(resigned.size(), 1);
        propertiesChanged({{QStringLiteral("Active"), false}}); // no change, nothing told
        m_session.isActive = true;
        propertiesChanged({}, {QStringLiteral("Active")}); // read back from the session
        QTRY_COMPARE(active.size(), 1);
        QCOMPARE(resigned.size(), 1);
    }

    void theLockIsTheSessionsLockedHint()
    {
        LogindSessionSignals source(systemBus(), QDBusConnection::sessionBus());
        QSignalSpy locked(&source, &SessionSignals::screenIsLocked);
        QSignalSpy unlocked(&source, &SessionSignals::screenIsUnlocked);
        waitUntilWatching(source);

        // Lock is a request to a locker that may not run: it is not the lock itself.
        sessionSignal(QStringLiteral("Lock"));
        setLockedHint(true);
        QTRY_COMPARE(locked.size(), 1);
        QVERIFY(source.isScreenLocked());
        // Unlocked with no Unlock signal, as at most lock screens.
        setLockedHint(false);
        QTRY_COMPARE(unlocked.size(), 1);
        QVERIFY(!source.isScreenLocked());

        // An Unlock request does not unlock while the session says it is locked.
        m_session.isLocked = true;
        propertiesChanged({}, {QStringLiteral("LockedHint")}); // read back from the session
        QTRY_COMPARE(locked.size(), 2);
        sessionSignal(QStringLiteral("Unlock"));
        // Another session's hint is not ours.
        send(*m_logind, QStringLiteral("/org/freedesktop/login1/session/c9"),
             QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
             {sessionInterface, QVariantMap{{QStringLiteral("LockedHint"), false}}, QStringList()});
        systemBusDone(source);
        QVERIFY(source.isScreenLocked());
        QCOMPARE(unlocked.size(), 1);
        setLockedHint(false);
        QTRY_COMPARE(unlocked.size(), 2);
        QCOMPARE(locked.size(), 2);
    }

    void aLockThatBeganBeforeIsSeenAtTheStart()
    {
        m_session.isLocked = true;
        LogindSessionSignals source(systemBus(), QDBusConnection::sessionBus());
        QSignalSpy locked(&source, &SessionSignals::screenIsLocked);
        QSignalSpy unlocked(&source, &SessionSignals::screenIsUnlocked);
        QTRY_COMPARE(locked.size(), 1);
        setLockedHint(false);
        QTRY_COMPARE(unlocked.size(), 1);
    }

    void screenSaversLock_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("path");
        QTest::newRow("freedesktop") << "org.freedesktop.ScreenSaver"
                                     << "/org/freedesktop/ScreenSaver";
        QTest::newRow("freedesktop, short path") << "org.freedesktop.ScreenSaver"
                                                 << "/ScreenSaver";
        QTest::newRow("gnome") << "org.gnome.ScreenSaver" << "/org/gnome/ScreenSaver";
        QTest::newRow("cinnamon") << "org.cinnamon.ScreenSaver" << "/org/cinnamon/ScreenSaver";
        QTest::newRow("mate") << "org.mate.ScreenSaver" << "/org/mate/ScreenSaver";
    }
    void screenSaversLock()
    {
        QFETCH(QString, interface);
        QFETCH(QString, path);
        QVERIFY(m_saverBus.registerService(interface));
        LogindSessionSignals source(systemBus(), QDBusConnection::sessionBus());
        QSignalSpy locked(&source, &SessionSignals::screenIsLocked);
        QSignalSpy unlocked(&source, &SessionSignals::screenIsUnlocked);
        waitUntilWatching(source);
        saverActive(true, interface, path);
        QTRY_COMPARE(locked.size(), 1);
        saverActive(false, interface, path);
        QTRY_COMPARE(unlocked.size(), 1);
        // An interface nobody defines is not a screen saver: had it locked, the real one's
        // unlock would leave the screen locked.
        saverActive(true, QStringLiteral("org.example.ScreenSaver"), path);
        saverActive(true, interface, path);
        saverActive(false, interface, path);
        QTRY_COMPARE(unlocked.size(), 2);
        QCOMPARE(locked.size(), 2);
        m_saverBus.unregisterService(interface);
    }

    void aSaverSpeaksOnlyForItsOwnName()
    {
        QVERIFY(m_saverBus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
        QVERIFY(other.registerService(QStringLiteral("org.gnome.ScreenSaver")));
        LogindSessionSignals source(systemBus(), QDBusConnection::sessionBus());
        QSignalSpy locked(&source, &SessionSignals::screenIsLocked);
        QSignalSpy unlocked(&source, &SessionSignals::screenIsUnlocked);
        waitUntilWatching(source);

        // The second program speaks for the first saver, then for its own; signals from one
        // sender arrive in order, so once its own lock is seen the forged one was dealt with.
        send(other, QStringLiteral("/org/freedesktop/ScreenSaver"),
             QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), {true});
        send(other, QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
             QStringLiteral("ActiveChanged"), {true});
        QTRY_COMPARE(locked.size(), 1);
        send(other, QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
             QStringLiteral("ActiveChanged"), {false});
        QTRY_COMPARE(unlocked.size(), 1);
        QVERIFY(!source.isScreenLocked());

        other.unregisterService(QStringLiteral("org.gnome.ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    }

    void lockedWhileAnySourceSaysSo()
    {
        QVERIFY(m_saverBus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        LogindSessionSignals source(systemBus(), QDBusConnection::sessionBus());
        QSignalSpy locked(&source, &SessionSignals::screenIsLocked);
        QSignalSpy unlocked(&source, &SessionSignals::screenIsUnlocked);
        waitUntilWatching(source);

        saverActive(true);
        QTRY_COMPARE(locked.size(), 1);
        setLockedHint(true);
        systemBusDone(source);
        saverActive(false);
        sessionBusDone();
        QVERIFY(source.isScreenLocked()); // the session still says locked
        setLockedHint(false);
        QTRY_COMPARE(unlocked.size(), 1);
        QCOMPARE(locked.size(), 1);

        // A screen saver that leaves the bus while active holds nothing locked.
        saverActive(true);
        QTRY_COMPARE(locked.size(), 2);
        QVERIFY(m_saverBus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver")));
        QTRY_COMPARE(unlocked.size(), 2);
    }

    void aRunningScreenSaversStateIsReadAtTheStart()
    {
        m_saver.active = true;
        QVERIFY(m_saverBus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        LogindSessionSignals source(systemBus(), QDBusConnection::sessionBus());
        QSignalSpy locked(&source, &SessionSignals::screenIsLocked);
        QTRY_COMPARE(locked.size(), 1);
        QVERIFY(source.isScreenLocked());
    }

    void withoutLogindNothingHappens()
    {
        QDBusConnection none(QStringLiteral("none"));
        LogindSessionSignals source(none, none);
        QSignalSpy found(&source, &LogindSessionSignals::sessionFound);
        QVERIFY(source.sessionPath().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(found.size(), 0);
        QVERIFY(!source.isScreenLocked());
    }
};

QTEST_GUILESS_MAIN(TestSessionSignals)
#include "dbus_sessionsignals.moc"
