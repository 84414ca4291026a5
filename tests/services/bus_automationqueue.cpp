// Runs on a private session bus (dbus-run-session): the automation queue's jobs and its
// blocking D-Bus calls.
#include "AutomationQueue.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>
#include <QThread>

class TestAutomationQueue final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "needs a session bus (dbus-run-session)");
    }

    // Jobs run one at a time in queue order, off the main thread; completions come back on
    // the main thread in the same order.
    void serialInOrder()
    {
        AutomationQueue queue;
        QObject context;
        std::atomic<int> running{0};
        std::atomic<int> overlap{0};
        QStringList ran; // written by the worker only, read after the last completion
        QStringList completed;
        for (int i = 0; i < 5; ++i) {
            queue.enqueue(
                [&, i]() -> std::optional<QString> {
                    if (++running > 1)
                        ++overlap;
                    QThread::msleep(i == 0 ? 200 : 10); // the first is slow: later ones wait
                    ran << QString::number(i);
                    const bool onWorker =
                        queue.isCurrentThread() && QThread::currentThread() != QCoreApplication::instance()->thread();
                    --running;
                    return onWorker ? std::optional<QString>(QString::number(i)) : std::nullopt;
                },
                &context,
                [&](const std::optional<QString>& r) {
                    QVERIFY(QThread::currentThread() == QCoreApplication::instance()->thread());
                    completed << r.value_or(u"wrong thread"_qs);
                });
        }
        QVERIFY(!queue.isCurrentThread());
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 5, 5000);
        const QStringList expected{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs};
        QCOMPARE(completed, expected);
        QCOMPARE(ran, expected);
        QCOMPARE(overlap.load(), 0);
    }

    // A call to a peer that is not there gives nothing and later jobs still run.
    void missingPeerGivesNothing()
    {
        AutomationQueue queue;
        QObject context;
        QList<std::optional<QString>> results;
        QDBusMessage call = QDBusMessage::createMethodCall(
            u"org.tessaly.NoSuchPeer"_qs, u"/"_qs, u"org.tessaly.NoSuchPeer"_qs, u"Hello"_qs);
        queue.enqueueDBusCall(call, 2000, &context,
                              [&](const std::optional<QString>& r) { results << r; });
        queue.enqueue([] { return std::optional<QString>(u"after"_qs); }, &context,
                      [&](const std::optional<QString>& r) { results << r; });
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, 8000);
        QVERIFY(!results[0].has_value());
        QCOMPARE(results[1], std::optional<QString>(u"after"_qs));
    }

    // A peer that answers gives its reply's first argument as text: the bus's own id.
    void answeringPeerGivesItsReply()
    {
        const QDBusMessage getId =
            QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_qs, u"/org/freedesktop/DBus"_qs,
                                           u"org.freedesktop.DBus"_qs, u"GetId"_qs);
        const QDBusMessage direct = QDBusConnection::sessionBus().call(getId);
        QCOMPARE(direct.type(), QDBusMessage::ReplyMessage);
        const QString id = direct.arguments().value(0).toString();
        QCOMPARE(id.size(), 32);
        // Refused on the main thread, answered on the worker.
        QCOMPARE(AutomationQueue::callDBus(getId, 2000), std::nullopt);
        AutomationQueue queue;
        QObject context;
        std::optional<std::optional<QString>> result;
        queue.enqueueDBusCall(getId, 2000, &context,
                              [&](const std::optional<QString>& r) { result = r; });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
        QCOMPARE(*result, std::optional<QString>(id));
    }

    // Without a completion the result is dropped; with a context that is gone, too.
    void droppedCompletions()
    {
        AutomationQueue queue;
        std::atomic<bool> ran{false};
        queue.enqueue([&] {
            ran = true;
            return std::optional<QString>(u"x"_qs);
        });
        bool called = false;
        auto context = std::make_unique<QObject>();
        queue.enqueue(
            [] {
                QThread::msleep(50);
                return std::optional<QString>(u"y"_qs);
            },
            context.get(), [&](const std::optional<QString>&) { called = true; });
        context.reset();
        bool probe = false;
        QObject probeContext;
        queue.enqueue([] { return std::optional<QString>(); }, &probeContext,
                      [&](const std::optional<QString>&) { probe = true; });
        QTRY_VERIFY_WITH_TIMEOUT(probe, 5000);
        QVERIFY(ran);
        QVERIFY(!called);
    }

    void notificationMessage()
    {
        const QDBusMessage m = AutomationQueue::notificationCall(u"Timer"_qs, u"Done"_qs);
        QCOMPARE(m.service(), u"org.freedesktop.Notifications"_qs);
        QCOMPARE(m.member(), u"Notify"_qs);
        QCOMPARE(m.arguments().size(), 8);
        QCOMPARE(m.arguments().at(3).toString(), u"Timer"_qs);
        QCOMPARE(m.arguments().at(4).toString(), u"Done"_qs);
    }
};

QTEST_GUILESS_MAIN(TestAutomationQueue)
#include "bus_automationqueue.moc"
