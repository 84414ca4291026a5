// Background work and painting: the painter splits large fills across the toolkit's global
// pool and waits for them, so the program's own work must not queue there.
#include "WorkerPool.h"
#include "chrome/VisualEffectBackground.h"

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <thread>

class TestWorkerPool final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paintingGoesOnWhileEveryWorkerIsBusy()
    {
        QThreadPool& pool = WorkerPool::shared();
        const int workers = pool.maxThreadCount();
        // Every worker busy until released, and as many jobs again waiting behind them.
        QSemaphore release;
        QSemaphore started;
        for (int i = 0; i < 2 * workers; ++i) {
            pool.start([&] {
                started.release();
                release.acquire();
            });
        }
        QVERIFY(started.tryAcquire(workers, 10000));
        // Released after 20 s at the latest, so a failure ends instead of hanging.
        std::atomic<bool> painted = false;
        std::atomic<bool> released = false;
        std::thread watchdog([&] {
            for (int i = 0; i < 200 && !painted; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            released = true;
            release.release(2 * workers);
        });
        // A panel's background as large as a big zone: far more rows than one fill segment.
        QImage panel(900, 700, QImage::Format_ARGB32_Premultiplied);
        panel.fill(Qt::transparent);
        {
            QPainter painter(&panel);
            painter.setRenderHint(QPainter::Antialiasing);
            VisualEffectBackground{MaterialStyle::glass, 22}.paint(painter, QRectF(panel.rect()),
                                                                  false);
        }
        painted = true;
        const bool paintedFirst = !released;
        watchdog.join();
        pool.waitForDone();
        QVERIFY2(paintedFirst, "painting waited for the program's background work");
        QCOMPARE(QColor::fromRgba(panel.pixel(450, 650)).alpha(), 178);
    }
};

QTEST_MAIN(TestWorkerPool)
#include "tst_workerpool.moc"
