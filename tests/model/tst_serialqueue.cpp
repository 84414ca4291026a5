#include "SerialQueue.h"

#include <QTest>

#include <future>
#include <thread>
#include <vector>

// The queue's promises: one worker, jobs in posting order, wait() as a barrier. Run under
// ThreadSanitizer too (scripts/sanitize thread): jobs touch plain, unguarded data, which is
// only sound if the queue really runs them one at a time and wait() orders them before us.
class TestSerialQueue final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsInOrderOnItsOwnThread()
    {
        SerialQueue queue(QStringLiteral("tessaly.test"));
        std::vector<int> order; // touched by jobs only, read after wait()
        QThread* worker = nullptr;
        for (int i = 0; i < 100; ++i)
            queue.post([&, i] {
                order.push_back(i);
                worker = QThread::currentThread();
            });
        queue.wait();
        QCOMPARE(int(order.size()), 100);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(order[i], i);
        QVERIFY(worker != QThread::currentThread());
        QCOMPARE(worker->objectName(), QStringLiteral("tessaly.test"));
        QVERIFY(!queue.isCurrentThread());
    }

    // Producers on several threads: every job runs exactly once and each producer's jobs keep
    // their order.
    void manyProducers()
    {
        constexpr int producers = 4, perProducer = 500;
        SerialQueue queue(QStringLiteral("tessaly.test"));
        std::vector<int> last(producers, -1);
        int ran = 0;
        bool outOfOrder = false;
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&, p] {
                for (int i = 0; i < perProducer; ++i)
                    queue.post([&, p, i] {
                        outOfOrder = outOfOrder || last[p] != i - 1;
                        last[p] = i;
                        ++ran;
                    });
            });
        for (auto& t : threads)
            t.join();
        queue.wait();
        QCOMPARE(ran, producers * perProducer);
        QVERIFY(!outOfOrder);
    }

    // wait() inside a job returns at once instead of waiting on itself.
    void waitOnTheWorkerDoesNotBlock()
    {
        SerialQueue queue(QStringLiteral("tessaly.test"));
        bool inside = false, onWorker = false;
        queue.post([&] {
            onWorker = queue.isCurrentThread();
            queue.wait();
            inside = true;
        });
        queue.wait();
        QVERIFY(onWorker);
        QVERIFY(inside);
    }

    // Destruction waits for the running job, however long it takes.
    void destructionLetsTheRunningJobFinish()
    {
        std::promise<void> started, release;
        std::shared_future<void> gate = release.get_future().share();
        bool finished = false;
        std::thread releaser;
        {
            SerialQueue queue(QStringLiteral("tessaly.test"));
            queue.post([&, gate] {
                started.set_value();
                gate.wait();
                finished = true;
            });
            started.get_future().wait();
            releaser = std::thread([&] { release.set_value(); });
        }
        QVERIFY(finished);
        releaser.join();
    }
};

QTEST_GUILESS_MAIN(TestSerialQueue)
#include "tst_serialqueue.moc"
