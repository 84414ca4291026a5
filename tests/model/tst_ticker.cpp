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

        QEvent show(QEvent::Show), hide(QEvent::Hide);
        QCoreApplication::sendEvent(&viewA, &show);
        QCOMPARE(callsA, 1); // at once, with the current time
        QCoreApplication::sendEvent(&viewB, &show);
        QCOMPARE(ticker.refs(), 2);
        QVERIFY(ticker.isRunning());

        delete a; // a view removed
        QCOMPARE(ticker.refs(), 1);
        QVERIFY(ticker.isRunning());
        QCoreApplication::sendEvent(&viewB, &hide);
        QCOMPARE(ticker.refs(), 0);
        QVERIFY(!ticker.isRunning());
        delete b;

        ticker.release();
        ticker.release();
        QCOMPARE(ticker.refs(), 0);
    }

    void ticksOnWholeSeconds()
    {
        Ticker ticker;
        QSignalSpy spy(&ticker, &Ticker::nowChanged);
        ticker.retain();
        QVERIFY(spy.wait(1500));
        QVERIFY(spy.wait(1500));
        const QDateTime first = spy.at(0).at(0).toDateTime();
        const QDateTime second = spy.at(1).at(0).toDateTime();
        // Ticks aim at whole seconds (the margin allows a loaded machine), in order.
        QVERIFY2(first.time().msec() < 500, qPrintable(first.toString(u"ss.zzz")));
        QVERIFY(first.msecsTo(second) >= 500);
        ticker.release();
    }

    void unpausingPublishesAtOnce()
    {
        Ticker ticker;
        ticker.retain();
        ticker.setPaused(true);
        QVERIFY(!ticker.isRunning());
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
