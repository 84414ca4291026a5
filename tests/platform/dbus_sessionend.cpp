// Whether a quit is the session ending: the decision as a table of what the session said, the
// session manager's quit request told apart from the program's own quit, and logind's
// PrepareForShutdown from a fake logind on the private session bus (dbus-run-session).
#include "SessionEnd.h"
#include "SessionEndWatch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

using Event = SessionEnd::Event;
Q_DECLARE_METATYPE(QList<SessionEnd::Event>)

namespace {
/// The toolkit hands the session manager's quit request to the application this way.
void sendQuit(QObject* application, bool spontaneous)
{
    QEvent quit(QEvent::Quit);
    if (spontaneous)
        QSpontaneKeyEvent::setSpontaneous(&quit);
    // Straight to notify, as the toolkit's own delivery does: sendEvent clears the flag.
    QCoreApplication::instance()->notify(application, &quit);
}
} // namespace

class TestSessionEnd final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decision_data()
    {
        QTest::addColumn<QList<Event>>("events");
        QTest::addColumn<bool>("poweringOff");
        QTest::newRow("an ordinary quit") << QList<Event>{} << false;
        QTest::newRow("a checkpoint") << QList<Event>{Event::saveRequested} << false;
        QTest::newRow("a cancelled log-out, then a quit")
            << QList<Event>{Event::saveRequested, Event::saveRequested} << false;
        QTest::newRow("a log-out going ahead")
            << QList<Event>{Event::saveRequested, Event::sessionQuit} << true;
        QTest::newRow("the session asks to quit") << QList<Event>{Event::sessionQuit} << true;
        QTest::newRow("the session carries on after all")
            << QList<Event>{Event::sessionQuit, Event::saveRequested} << false;
        QTest::newRow("shutdown") << QList<Event>{Event::shutdownStarting} << true;
        QTest::newRow("shutdown, with a save on the way")
            << QList<Event>{Event::shutdownStarting, Event::saveRequested} << true;
        QTest::newRow("shutdown called off")
            << QList<Event>{Event::shutdownStarting, Event::shutdownCancelled} << false;
    }

    void decision()
    {
        QFETCH(QList<Event>, events);
        QFETCH(bool, poweringOff);
        SessionEnd end;
        for (Event event : events)
            end.note(event);
        QCOMPARE(end.poweringOff(), poweringOff);
    }

    void onlyTheSessionsQuitCounts()
    {
        QObject application;
        SessionEndWatch watch(&application, QDBusConnection(QString()));
        sendQuit(&application, false); // menu, keys, control bus, SIGTERM
        QVERIFY(!watch.poweringOff());
        sendQuit(&application, true); // the session manager's "die"
        QVERIFY(watch.poweringOff());
    }

    void logindAnnouncesTheShutdown()
    {
        QDBusConnection listener = QDBusConnection::sessionBus();
        QVERIFY(listener.isConnected());
        // logind is a peer of its own on the bus, as on the system bus.
        QDBusConnection logind =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("logind"));
        QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));
        const auto announce = [&logind](bool starting) {
            QDBusMessage signal = QDBusMessage::createSignal(
                QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"),
                QStringLiteral("PrepareForShutdown"));
            signal << starting;
            return logind.send(signal);
        };
        QObject application;
        SessionEndWatch watch(&application, listener);
        QVERIFY(watch.watchesLogind());

        // Someone else saying it is not logind.
        QDBusMessage impostor = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForShutdown"));
        impostor << true;
        QVERIFY(listener.send(impostor));
        QTest::qWait(300);
        QVERIFY(!watch.poweringOff());

        QVERIFY(announce(true));
        QTRY_VERIFY(watch.poweringOff());
        QVERIFY(announce(false));
        QTRY_VERIFY(!watch.poweringOff());
        QDBusConnection::disconnectFromBus(QStringLiteral("logind"));
    }
};

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "dbus_sessionend.moc"
