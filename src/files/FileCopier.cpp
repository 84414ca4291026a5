/*
 * Copies and moves files in the background and reports each result through a callback. A request
 * becomes a Job in m_jobs, the worker queue copies its source to a hidden working path in the
 * destination folder, and the result is posted back to the application's thread. There the
 * finished copy claims its visible name and the callback runs. Moves within one volume skip the
 * queue and are done as a rename. The job table is touched outside the worker, which gets copies
 * of what it needs.
 */
#include "FileCopier.h"

#include "FileTransfer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

namespace {

// The root folder already ends in a slash, so "/" and "a" give "/a" rather than "//a".
QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

FileCopier::FileCopier(QObject* parent)
    : QObject(parent), m_cancel(std::make_shared<std::atomic<bool>>(false))
{
}

FileCopier::~FileCopier()
{
    // Waits for the worker and calls the callbacks of unfinished jobs from within the destructor.
    cancelAll();
}

FileCopier& FileCopier::shared()
{
    static FileCopier* copier = [] {
        auto* c = new FileCopier;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            // Owned by the application object, so the worker stops before static destruction.
            c->setParent(app);
            // Cancels while the application object is still whole; the destructor then finds no
            // jobs unless new ones were added since.
            connect(app, &QCoreApplication::aboutToQuit, c, &FileCopier::cancelAll);
        }
        return c;
    }();
    return *copier;
}

void FileCopier::copy(const QString& source, const QString& folder, const QString& name,
                      QObject* context, Done done)
{
    Job job;
    job.source = source;
    job.folder = folder;
    job.name = name;
    job.hasContext = context != nullptr;
    job.context = context;
    job.done = std::move(done);
    enqueue(std::move(job));
}

void FileCopier::move(const QUrl& item, const QUrl& folder, QObject* context, Done done)
{
    bool crossesVolumes = false;
    const QString source = item.toLocalFile();
    // One file system: a rename, which costs no more than creating a file.
    if (FileTransfer::sameVolume(source, folder.toLocalFile())) {
        Result<QUrl> moved = FileTransfer::renameInto(item, folder, crossesVolumes);
        // When the rename turns out to cross volumes, control falls through to copy and delete. A
        // rename that fails for another reason is reported as it is, with no copy attempted.
        if (!crossesVolumes) {
            const QPointer<QObject> guard(context);
            // A null QPointer can mean that no context was given or that it has been destroyed;
            // only the second must suppress the callback, so the difference is recorded now.
            const bool hasContext = context != nullptr;
            // Queued so that `done` does not run before move returns, just as with a background
            // copy.
            QMetaObject::invokeMethod(
                this,
                [moved = std::move(moved), guard, hasContext, done = std::move(done)] {
                    if (done && (!hasContext || guard))
                        done(moved);
                },
                Qt::QueuedConnection);
            return;
        }
    }
    // A folder that cannot be made fails the copy below.
    FileTransfer::ensureFolder(folder.toLocalFile());
    Job job;
    job.source = source;
    job.folder = folder.toLocalFile();
    job.name = QFileInfo(source).fileName();
    job.removeSource = true;
    job.hasContext = context != nullptr;
    job.context = context;
    job.done = std::move(done);
    enqueue(std::move(job));
}

// Within one volume the item is moved; across volumes it is copied and the source stays.
void FileCopier::transfer(const QUrl& item, const QUrl& folder, QObject* context, Done done)
{
    const QString source = item.toLocalFile();
    if (FileTransfer::sameVolume(source, folder.toLocalFile())) {
        move(item, folder, context, std::move(done));
        return;
    }
    FileTransfer::ensureFolder(folder.toLocalFile());
    copy(source, folder.toLocalFile(), QFileInfo(source).fileName(), context, std::move(done));
}

void FileCopier::enqueue(Job job)
{
    const quint64 id = m_nextId++;
    QString problem;
    // A dangling symbolic link counts as missing for exists(), which follows links, hence the
    // extra isSymLink test. A folder copied into itself would keep meeting its own output.
    if (!QFileInfo(job.folder).isDir())
        problem = tr("The folder “%1” does not exist.").arg(job.folder);
    else if (!QFileInfo::exists(job.source) && !QFileInfo(job.source).isSymLink())
        problem = tr("“%1” no longer exists.").arg(job.source);
    else if (FileTransfer::isInside(job.source, job.folder))
        problem = tr("Cannot copy “%1” into itself.").arg(job.name);
    if (!problem.isEmpty()) {
        // A rejected job is stored too, because finish takes the callback from the table. Its
        // working path stays empty, which tells cancelAll there is nothing to remove.
        m_jobs.insert(id, std::move(job));
        QMetaObject::invokeMethod(
            this, [this, id, problem] { finish(id, Error{problem}); }, Qt::QueuedConnection);
        return;
    }
    // The random part keeps simultaneous copies of equally named items apart.
    job.working = joinPath(job.folder, QLatin1String(workingPrefix) +
                                           QUuid::createUuid().toString(QUuid::WithoutBraces));
    // Taken before the job is moved into the table, which leaves `job` unusable.
    const QString source = job.source;
    const QString working = job.working;
    m_jobs.insert(id, std::move(job));
    const QPointer<FileCopier> self(this);
    std::function<void()> afterChunk;
    if (m_observer)
        afterChunk = [observer = m_observer, cancel = m_cancel] { observer(*cancel); };
    // Runs on the worker. The shared flag is captured by value, so it outlives the copier and
    // stays this job's flag even after cancelAll installs a new one.
    m_queue.post([self, id, source, working, cancel = m_cancel, afterChunk] {
        Result<void> result = FileTransfer::copyItem(source, working, {cancel.get(), afterChunk});
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // Posted to the application object because the copier may be destroyed meanwhile; `self`
        // is checked once the call arrives.
        QMetaObject::invokeMethod(
            app,
            [self, id, result = std::move(result)] {
                if (self)
                    self->copied(id, result);
            },
            Qt::QueuedConnection);
    });
}

void FileCopier::copied(quint64 id, const Result<void>& result)
{
    const auto it = m_jobs.constFind(id);
    if (it == m_jobs.constEnd())
        return; // cancelled meanwhile; its working copy is gone
    // Refers into the table and dangles as soon as finish removes the entry, so finish comes last
    // on each path.
    const Job& job = it.value();
    if (!result) {
        finish(id, Error{result.error()});
        return;
    }
    // The copy is complete: only now does it take a name the folder shows.
    auto claimed = FileTransfer::claimFreeName(job.working, job.folder, job.name);
    if (!claimed) {
        FileTransfer::removeItem(job.working);
        finish(id, Error{claimed.error()});
        return;
    }
    // Reached after the copy has its final name, so a failed copy or claim leaves the source in
    // place. The callback does not wait for this removal and may still see the source.
    if (job.removeSource) {
        // Removing a large folder takes time too; the new copy is complete either way.
        m_queue.post([source = job.source] { FileTransfer::removeItem(source); });
    }
    finish(id, QUrl::fromLocalFile(claimed.value()));
}

void FileCopier::finish(quint64 id, const Result<QUrl>& result)
{
    // Taken out first, so the callback can start new copies or cancel the rest safely. An id that
    // cancelAll already handled yields an empty Job, and its callback is not called twice.
    const Job job = m_jobs.take(id);
    if (job.done && (!job.hasContext || job.context))
        job.done(result);
    // Checked after the callback: a copy started there postpones the signal.
    if (m_jobs.isEmpty())
        Q_EMIT idle();
}

void FileCopier::cancelAll()
{
    if (m_jobs.isEmpty())
        return;
    // The flag must be raised before waiting, or the wait would last until the copies were
    // complete. Later jobs need a fresh flag, since a raised one would cancel them at once.
    m_cancel->store(true);
    m_queue.wait();
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    // Emptying the table first makes results still on their way find no job in copied, and lets
    // callbacks add jobs without disturbing the loops.
    const auto jobs = std::exchange(m_jobs, {});
    for (const Job& job : jobs) {
        if (!job.working.isEmpty())
            FileTransfer::removeItem(job.working);
    }
    // A second loop, so the working copies are removed before the first callback runs.
    for (const Job& job : jobs) {
        if (job.done && (!job.hasContext || job.context))
            job.done(Error{tr("The copy of “%1” was cancelled.").arg(job.name)});
    }
    Q_EMIT idle();
}
