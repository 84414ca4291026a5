// The built-in preview over real files: pictures are decoded on a worker, and the newest file
// asked for wins over one still loading.
#include "PreviewWindow.h"
#include "WorkerPool.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>

class TestPreviewWindow final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_picture;
    QString m_text;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_picture = m_dir.filePath(u"pic.png"_qs);
        QImage image(1600, 900, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(m_picture));
        m_text = m_dir.filePath(u"notes.txt"_qs);
        QFile text(m_text);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("hello there");
    }

    void decodesOnAWorker()
    {
        PreviewWindow window;
        QMutex mutex;
        QList<QThread*> threads;
        window.setLoader([&](const QString& path) {
            {
                QMutexLocker lock(&mutex);
                threads << QThread::currentThread();
            }
            return PreviewContent::load(path);
        });
        window.setUrls({QUrl::fromLocalFile(m_picture)});
        QTRY_COMPARE(window.shown(), PreviewWindow::Shown::image);
        QVERIFY(window.caption().startsWith(u"pic.png — "_qs));
        QMutexLocker lock(&mutex);
        QCOMPARE(threads.size(), 1);
        QVERIFY(threads.first() != QThread::currentThread());
    }

    void aNewerFileSupersedesOneStillLoading()
    {
        PreviewWindow window;
        std::atomic<bool> stepped = false;
        window.setLoader([&](const QString& path) {
            // The picture is still being decoded when the user steps on to the next file.
            QDeadlineTimer deadline(20000);
            while (path == m_picture && !stepped && !deadline.hasExpired())
                QThread::msleep(2);
            return PreviewContent::load(path);
        });
        QSignalSpy shown(&window, &PreviewWindow::shownChanged);
        window.setUrls({QUrl::fromLocalFile(m_picture), QUrl::fromLocalFile(m_text)});
        QCOMPARE(window.shown(), PreviewWindow::Shown::loading);
        QTest::keyClick(&window, Qt::Key_Right);
        stepped = true;
        QTRY_COMPARE(window.shown(), PreviewWindow::Shown::text);
        // Whatever became of the picture's load, it never shows over the newer file.
        WorkerPool::shared().waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(window.shown(), PreviewWindow::Shown::text);
        QCOMPARE(shown.size(), 1);
        QVERIFY(window.caption().startsWith(u"notes.txt"_qs));
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
