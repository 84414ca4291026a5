// Runs on a private session bus (dbus-run-session): a finished focus timer posts its desktop
// notification to org.freedesktop.Notifications, here a fake server of the test's own on a
// second connection; without any server the timer still finishes and nothing waits.
#include "Ticker.h"
#include "TimeTestModel.h"
#include "timer/FocusTimer.h"
#include "timer/TimerView.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

/// The notification server a desktop would run.
class FakeNotifications final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Received {
        QString app;
        QString summary;
        QString body;
        QVariantMap hints;
        int timeout = 0;
    };
    QList<Received> received;

public Q_SLOTS:
    uint Notify(const QString& app, uint, const QString&, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap& hints, int timeout)
    {
        received.append({app, summary, body, hints, timeout});
        return uint(received.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("sound")}; }
};

class TestTimerNotification final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "needs a session bus (dbus-run-session)");
    }

    void noServerStillFinishes()
    {
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.Notifications")));
        Ticker ticker;
        ticker.setPaused(true);
        const double past = double(QDateTime::currentSecsSinceEpoch() - 5);
        auto model = timeTestModel(WidgetKind::timer, {{"endsAt", past}});
        TimerView view(model, Qt::blue, ticker, nullptr);
        QSignalSpy finished(&view, &TimerView::finished);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!FocusTimer::isRunning(model->config()));
    }

    void finishedTimerNotifies()
    {
        QDBusConnection server =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server"));
        QVERIFY(server.isConnected());
        FakeNotifications fake;
        QVERIFY(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                      QDBusConnection::ExportAllSlots));
        QVERIFY(server.registerService(QStringLiteral("org.freedesktop.Notifications")));

        Ticker ticker;
        ticker.setPaused(true);
        auto model = timeTestModel(WidgetKind::timer, {{"minutes", 1}, {"title", "Deep \"work\""}});
        TimerView view(model, Qt::blue, ticker, nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.playPause();
        const double endsAt = FocusTimer::endsAt(model->config());
        QVERIFY(endsAt > 0);
        // A tick just before the end: nothing yet.
        Q_EMIT ticker.nowChanged(QDateTime::fromMSecsSinceEpoch(qint64(endsAt * 1000) - 1500));
        QTest::qWait(300);
        QCOMPARE(fake.received.size(), 0);
        // The tick at the end finishes it.
        Q_EMIT ticker.nowChanged(QDateTime::fromMSecsSinceEpoch(qint64(endsAt * 1000)));
        QTRY_COMPARE_WITH_TIMEOUT(fake.received.size(), 1, 10000);
        const FakeNotifications::Received& n = fake.received.first();
        QCOMPARE(n.app, QStringLiteral("Tessaly"));
        // The title travels as it is: no quoting is needed outside a script.
        QCOMPARE(n.summary, QStringLiteral("Deep \"work\" finished"));
        QCOMPARE(n.body, QStringLiteral("Time for a break."));
        QCOMPARE(n.hints.value(QStringLiteral("sound-name")).toString(),
                 QStringLiteral("alarm-clock-elapsed"));
        QVERIFY(!FocusTimer::isRunning(model->config()));
        // Only once, although more ticks may come.
        Q_EMIT ticker.nowChanged(QDateTime::fromMSecsSinceEpoch(qint64(endsAt * 1000) + 1000));
        QTest::qWait(300);
        QCOMPARE(fake.received.size(), 1);
        server.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }
};

QTEST_MAIN(TestTimerNotification)
#include "bus_timer.moc"
