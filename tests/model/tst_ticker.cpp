/*
 * Checks a ticker that runs its timer only while something holds it and it is not paused.
 * Subscriptions take a reference when their view is shown and give it back when the view is hidden
 * or the subscription is deleted, while the later tests call retain and release themselves. The
 * wait until the next whole second is checked apart from the timer, as plain arithmetic over a
 * table.
 */
#include "TickSubscription.h"
#include "Ticker.h"

#include <QEvent>
#include <QSignalSpy>
#include <QTest>

class TestTicker final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timerExistsOnlyWhileHeldAndNotPaused()
    {
        Ticker ticker;
        QObject viewA, viewB;
        int callsA = 0;
        auto* a = new TickSubscription(&viewA, [&](const QDateTime&) { ++callsA; }, ticker);
        auto* b = new TickSubscription(&viewB, [](const QDateTime&) {}, ticker);
        QVERIFY(!ticker.isRunning());

        // sendEvent delivers before it returns, so counts can be compared on the next line without
        // running an event loop.
        QEvent show(QEvent::Show), hide(QEvent::Hide);
        QCoreApplication::sendEvent(&viewA, &show);
        QCOMPARE(callsA, 1); // at once, with the current time
        QCoreApplication::sendEvent(&viewB, &show);
        QCOMPARE(ticker.refs(), 2);
        QVERIFY(ticker.isRunning());

        // This view is still shown, so deleting the subscription must itself give the reference
        // back: 2 becomes 1.
        delete a; // a view removed
        QCOMPARE(ticker.refs(), 1);
        QVERIFY(ticker.isRunning());
        QCoreApplication::sendEvent(&viewB, &hide);
        QCOMPARE(ticker.refs(), 0);
        QVERIFY(!ticker.isRunning());
        delete b;

        // Surplus releases must stop at 0; a count of -2 would swallow the next two retains.
        ticker.release();
        ticker.release();
        QCOMPARE(ticker.refs(), 0);
    }

    void nextWholeSecond_data()
    {
        QTest::addColumn<qint64>("epochMs");
        QTest::addColumn<int>("wait");
        QTest::newRow("on the second") << qint64(1700000000000) << 1000;
        QTest::newRow("just after") << qint64(1700000000001) << 999;
        QTest::newRow("half way") << qint64(1700000000500) << 500;
        QTest::newRow("just before") << qint64(1700000000999) << 1;
        QTest::newRow("epoch") << qint64(0) << 1000;
        // Truncating remainder alone would give 1000 - (-250) = 1250; the next whole second is 0,
        // 250 ms away.
        QTest::newRow("before the epoch") << qint64(-250) << 250;
    }
    void nextWholeSecond()
    {
        QFETCH(qint64, epochMs);
        QFETCH(int, wait);
        QCOMPARE(Ticker::msToNextWholeSecond(epochMs), wait);
    }

    // Ticks keep coming while held, each in a later second than the one before.
    void ticksOnWholeSeconds()
    {
        Ticker ticker;
        QSignalSpy spy(&ticker, &Ticker::nowChanged);
        ticker.retain();
        QVERIFY(spy.wait(5000));
        QVERIFY(spy.wait(5000));
        const QDateTime first = spy.at(0).at(0).toDateTime();
        const QDateTime second = spy.at(1).at(0).toDateTime();
        QVERIFY2(first.toSecsSinceEpoch() < second.toSecsSinceEpoch(),
                 qPrintable(first.toString(u"ss.zzz") + u' ' + second.toString(u"ss.zzz")));
        QCOMPARE(ticker.now(), second);
        ticker.release();
    }

    void unpausingPublishesAtOnce()
    {
        Ticker ticker;
        ticker.retain();
        ticker.setPaused(true);
        QVERIFY(!ticker.isRunning());
        // Created after the pause, so the spy counts only what unpausing publishes.
        QSignalSpy spy(&ticker, &Ticker::nowChanged);
        ticker.setPaused(false);
        QCOMPARE(spy.count(), 1);
        QVERIFY(ticker.isRunning());
        ticker.release();
        QVERIFY(!ticker.isRunning());
    }
};

QTEST_GUILESS_MAIN(TestTicker)
#include "tst_ticker.moc"
