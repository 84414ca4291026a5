/*
 * Runs one listing, choice and decode on a pool thread, then posts the result to the application
 * object, whose queued call clears the busy flag, counts the step and emits the signal. The flag
 * has no lock, so start belongs on the main thread, where that call also runs.
 */
#include "PhotoLoader.h"

#include "PhotoFrame.h"
#include "WorkerPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QRandomGenerator>
#include <QThreadPool>

PhotoLoader::PhotoLoader(QObject* parent) : QObject(parent) {}

bool PhotoLoader::start(const Request& request)
{
    if (m_busy)
        return false;
    m_busy = true;
    // The application object outlives every worker; this object may not, so the result is
    // handed over only while it still exists.
    QPointer<PhotoLoader> self(this);
    WorkerPool::shared().start([self, request] {
        Result result;
        const QStringList names = PhotoFrame::listPictures(request.folder);
        result.count = int(names.size());
        result.index =
            PhotoFrame::nextIndex(request.current, result.count, request.shuffle, [](int count) {
                return int(QRandomGenerator::global()->bounded(count));
            });
        if (result.index >= 0) {
            result.name = names.at(result.index);
            const QString path =
                QDir(PhotoFrame::expandFolder(request.folder)).filePath(result.name);
            // A failed decode becomes a null image while the index stays set, which tells a broken
            // picture from an empty folder.
            result.image = PhotoFrame::loadThumbnail(path, request.side).value_or(QImage());
        }
        QMetaObject::invokeMethod(
            qApp,
            [self, result] {
                if (!self)
                    return;
                // Cleared before the signal, so a slot can start the next step from inside it, as
                // PhotoView::onStep does through tick.
                self->m_busy = false;
                ++self->m_steps;
                Q_EMIT self->finished(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}
