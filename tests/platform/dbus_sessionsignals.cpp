// Runs under dbus-run-session: a fake logind and screen saver on the private session bus.
#include "LogindSessionSignals.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");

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

/// A session whose Active property can be read.
class FakeSession final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool Active READ active)
public:
    bool active() const { return isActive; }
    bool isActive = true;
};
} // namespace

class TestSessionSignals final : public QObject {
    Q_OBJECT
private:
    QDBusConnection m_service = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                              QStringLiteral("fake-logind"));
    FakeManager m_manager;
    FakeSession m_session;

    void send(const QString& path, const QString& interface, const QString& name,
              const QVariantList& args)
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        signal.setArguments(args);
        QVERIFY(m_service.send(signal));
    }
    void sleep(bool on)
    {
        send(QStringLiteral("/org/freedesktop/login1"),
             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
             {on});
    }
    void saver(bool on)
    {
        send(QStringLiteral("/org/freedesktop/ScreenSaver"),
             QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), {on});
    }
    void sessionSignal(const QString& name, const QString& path = sessionPath)
    {
        send(path, QStringLiteral("org.freedesktop.login1.Session"), name, {});
    }
    void activeChanged(const QVariantMap& changed, const QStringList& invalidated = {})
    {
        send(sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("PropertiesChanged"),
             {QStringLiteral("org.freedesktop.login1.Session"), changed, invalidated});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.isConnected());
        QVERIFY(m_service.registerService(QStringLiteral("org.freedesktop.login1")));
        QVERIFY(m_service.registerObject(QStringLiteral("/org/freedesktop/login1"), &m_manager,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(m_service.registerObject(sessionPath, &m_session,
                                         QDBusConnection::ExportAllProperties));
        qputenv("XDG_SESSION_ID", "c7");
    }

    void signalsFollowTheSession()
    {
        // The private bus stands in for the system bus too.
        const QDBusConnection bus = QDBusConnection::sessionBus();
        LogindSessionSignals source(bus, bus);
        QSignalSpy found(&source, &LogindSessionSignals::sessionFound);
        QSignalSpy asleep(&source, &SessionSignals::screensDidSleep);
        QSignalSpy awake(&source, &SessionSignals::screensDidWake);
        QSignalSpy locked(&source, &SessionSignals::screenIsLocked);
        QSignalSpy unlocked(&source, &SessionSignals::screenIsUnlocked);
        QSignalSpy resigned(&source, &SessionSignals::sessionDidResignActive);
        QSignalSpy active(&source, &SessionSignals::sessionDidBecomeActive);
        QTRY_COMPARE(found.size(), 1);
        QCOMPARE(m_manager.asked, QStringLiteral("c7"));
        QCOMPARE(source.sessionPath(), sessionPath);

        // Sleeping system and active screen saver: asleep until both are over.
        sleep(true);
        QTRY_COMPARE(asleep.size(), 1);
        saver(true);
        sleep(false);
        saver(false);
        QTRY_COMPARE(awake.size(), 1);
        QCOMPARE(asleep.size(), 1);

        sessionSignal(QStringLiteral("Lock"), QStringLiteral("/org/freedesktop/login1/session/c9"));
        sessionSignal(QStringLiteral("Lock"));
        QTRY_COMPARE(locked.size(), 1);
        sessionSignal(QStringLiteral("Unlock"));
        QTRY_COMPARE(unlocked.size(), 1);

        activeChanged({{QStringLiteral("Active"), false}});
        QTRY_COMPARE(resigned.size(), 1);
        activeChanged({{QStringLiteral("Active"), false}}); // no change, nothing told
        m_session.isActive = true;
        activeChanged({}, {QStringLiteral("Active")}); // read back from the session
        QTRY_COMPARE(active.size(), 1);
        QCOMPARE(resigned.size(), 1);
        QCOMPARE(locked.size(), 1); // the other session's lock was not ours
    }

    void withoutLogindNothingHappens()
    {
        QDBusConnection none(QStringLiteral("none"));
        LogindSessionSignals source(none, none);
        QSignalSpy found(&source, &LogindSessionSignals::sessionFound);
        QVERIFY(source.sessionPath().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(found.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSessionSignals)
#include "dbus_sessionsignals.moc"
