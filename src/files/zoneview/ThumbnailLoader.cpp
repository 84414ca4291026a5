/*
 * Gets thumbnails without blocking on file work, trying the cheapest source first. A request is
 * answered from memory or becomes a job, which looks in the thumbnail cache on a worker, then asks
 * the desktop's thumbnailer over D-Bus, and at last decodes the image itself; finish ends each job
 * and calls everyone waiting. Jobs are found by key, and m_keysByUri lists those waiting for the
 * thumbnailer. Workers get copies and hand their results back to the loader's thread, where the
 * job tables are changed.
 */
#include "ThumbnailLoader.h"

#include "FileClassification.h"
#include "IconCache.h"
#include "WorkerPool.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMimeDatabase>
#include <QThreadPool>
#include <QTimer>

#include <utility>

namespace {
const QString service = u"org.freedesktop.thumbnails.Thumbnailer1"_qs;
const QString objectPath = u"/org/freedesktop/thumbnails/Thumbnailer1"_qs;
const QString interfaceName = u"org.freedesktop.thumbnails.Thumbnailer1"_qs;

// Runs `work` on a worker and hands its result to `then` on the loader's thread.
template <typename Work, typename Then> void offMainThread(QObject* receiver, Work work, Then then)
{
    QPointer<QObject> guard(receiver);
    WorkerPool::shared().start([guard, work = std::move(work), then = std::move(then)] {
        auto result = work();
        if (!guard)
            return;
        QMetaObject::invokeMethod(
            guard, [then, result] { then(result); }, Qt::QueuedConnection);
    });
}
} // namespace

ThumbnailLoader::ThumbnailLoader(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
    // Images go in at the default cost of 1, so the capacity counts images, not bytes.
    m_images.setMaxCost(capacity);
    // Without a bus no job waits for a thumbnailer: a cache miss goes straight to decoding.
    if (!m_bus.isConnected()) {
        m_presence = Presence::absent;
        return;
    }
    m_bus.connect(service, objectPath, interfaceName, u"Ready"_qs, this,
                  SLOT(thumbnailReady(uint, QStringList)));
    m_bus.connect(service, objectPath, interfaceName, u"Error"_qs, this,
                  SLOT(thumbnailFailed(uint, QStringList, int, QString)));
    // A thumbnailer that starts or stops later is noticed.
    auto* watcher =
        new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    // Losing the owner does not prove the service gone, since the bus may be able to start it
    // again; hence the new probe.
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                if (!owner.isEmpty())
                    m_presence = Presence::present;
                else
                    probeBus();
            });
    probeBus();
}

ThumbnailLoader& ThumbnailLoader::shared()
{
    static ThumbnailLoader* loader =
        new ThumbnailLoader(QDBusConnection::sessionBus(), QCoreApplication::instance());
    return *loader;
}

void ThumbnailLoader::probeBus()
{
    // Running now, or started by the bus on the first call: either way it answers.
    const QDBusMessage call =
        QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_qs, u"/org/freedesktop/DBus"_qs,
                                       u"org.freedesktop.DBus"_qs, u"ListActivatableNames"_qs);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        const bool activatable = reply.isValid() && reply.value().contains(service);
        // Asked as well because a service can be running without being one the bus knows how to
        // start.
        const bool running = m_bus.interface() && m_bus.interface()->isServiceRegistered(service);
        m_presence = activatable || running ? Presence::present : Presence::absent;
        // The list is emptied before its keys are handled, so the answer to another probe does not
        // handle them again. The presence is settled by now, so cacheMissed does not put them
        // back.
        const QStringList waiting = std::exchange(m_waitingForBus, {});
        for (const QString& key : waiting)
            cacheMissed(key);
    });
}

// Picks the smallest flavor that covers the size: 200 pixels take "large", 257 already "x-large".
// Beyond 512 it is "xx-large" whatever the size.
QString ThumbnailLoader::flavorFor(int pixelSize)
{
    if (pixelSize <= 128)
        return u"normal"_qs;
    if (pixelSize <= 256)
        return u"large"_qs;
    if (pixelSize <= 512)
        return u"x-large"_qs;
    return u"xx-large"_qs;
}

// Looks in memory only and starts no job. The modification time goes into the key along with the
// path and size.
std::optional<QImage> ThumbnailLoader::cached(const FileEntry& entry, double size) const
{
    if (const QImage* hit =
            m_images.object(IconCache::thumbnailKey(entry.path(), entry.modified, size)))
        return *hit;
    return std::nullopt;
}

void ThumbnailLoader::request(const FileEntry& entry, double size, QObject* context, Done done)
{
    const QString key = IconCache::thumbnailKey(entry.path(), entry.modified, size);
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    // A callback that came with a context is dropped once that object is gone; one without a
    // context is called in any case.
    Done deliver = [guard, hasContext, done = std::move(done)](const std::optional<QImage>& image) {
        if (done && (!hasContext || guard))
            done(image);
    };
    // On a hit the callback runs before request returns, so the caller must be ready for it by
    // then.
    if (const QImage* hit = m_images.object(key)) {
        deliver(*hit);
        return;
    }
    auto it = m_jobs.find(key);
    // The same key is already being worked on: join that job, so that one lookup serves all who
    // ask.
    if (it != m_jobs.end()) {
        it->waiting.push_back(std::move(deliver));
        return;
    }
    Job job;
    job.path = entry.path();
    job.uri = QString::fromLatin1(QUrl::fromLocalFile(job.path).toEncoded());
    // Turned into device pixels and cut to a whole number, at least 1: a size of 25 at a scale of
    // 1.5 gives 37.
    job.pixelSize = qMax(1, int(size * IconCache::screenScale()));
    job.waiting.push_back(std::move(deliver));
    // The job must be in the table before lookInCache, which reads its path and size from there.
    m_jobs.insert(key, std::move(job));
    lookInCache(key);
}

// With answered set, the lookup follows an answer that was not matched to this job's own request.
// A miss then leaves the job waiting as long as its key is still in m_keysByUri; otherwise a miss
// goes on to cacheMissed.
void ThumbnailLoader::lookInCache(const QString& key, bool answered)
{
    const Job& job = m_jobs[key];
    const QString path = job.path;
    const int pixelSize = job.pixelSize;
    offMainThread(
        this, [path, pixelSize] { return IconCache::freedesktopThumbnail(path, pixelSize); },
        [this, key, answered](const std::optional<QImage>& image) {
            // The job may have been finished while the worker was busy, for example by a second
            // lookup; the late result is then ignored.
            auto it = m_jobs.constFind(key);
            if (it == m_jobs.constEnd())
                return;
            if (image)
                finish(key, image);
            else if (!answered || !m_keysByUri.value(it->uri).contains(key))
                cacheMissed(key);
        });
}

// Chooses the next step after a miss. A job asks the thumbnailer at most once, so coming here
// again after its answer leads to decoding and not to a second request.
void ThumbnailLoader::cacheMissed(const QString& key)
{
    auto it = m_jobs.find(key);
    if (it == m_jobs.end())
        return;
    if (it->askedThumbnailer || m_thumbnailerFailed.contains(key) ||
        m_presence == Presence::absent) {
        decode(key);
        return;
    }
    // The first probe is still open; its answer brings the key back here.
    if (m_presence == Presence::unknown) {
        m_waitingForBus << key;
        return;
    }
    askThumbnailer(key);
}

void ThumbnailLoader::askThumbnailer(const QString& key)
{
    Job& job = m_jobs[key];
    job.askedThumbnailer = true;
    // Entered before the call goes out, so a signal handled ahead of the call's reply still finds
    // the job.
    m_keysByUri[job.uri].insert(key);
    ++m_thumbnailerRequests;
    // By extension only: the file is never opened on the main thread.
    const QString mime =
        QMimeDatabase().mimeTypeForFile(job.path, QMimeDatabase::MatchExtension).name();
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, objectPath, interfaceName, u"Queue"_qs);
    call << QStringList{job.uri} << QStringList{mime} << flavorFor(job.pixelSize) << u"default"_qs
         << uint(0);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    const QString uri = job.uri;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key, uri](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                if (!w->isError()) {
                    // The request's handle tells its own answer from one for another size.
                    const QDBusPendingReply<uint> reply = *w;
                    auto it = m_jobs.find(key);
                    if (reply.isValid() && it != m_jobs.end())
                        it->handle = reply.value();
                    return;
                }
                // False means that a signal, the timer or finish has already ended this wait, so
                // decoding must not start from here.
                if (!stopWaiting(uri, key))
                    return;
                m_thumbnailerFailed.insert(key);
                decode(key);
            });
    // Covers a thumbnailer that takes the request but does not answer. The key is not marked as
    // failed, so a later request may ask again.
    QTimer::singleShot(thumbnailerTimeoutMs, this, [this, key, uri] {
        if (stopWaiting(uri, key))
            decode(key);
    });
}

// Returns true just to the caller that really takes the key out. The error reply and the timer
// rely on this to settle which of them goes on to decode. The entry of a URI goes with its last
// key.
bool ThumbnailLoader::stopWaiting(const QString& uri, const QString& key)
{
    auto it = m_keysByUri.find(uri);
    if (it == m_keysByUri.end() || !it->remove(key))
        return false;
    if (it->isEmpty())
        m_keysByUri.erase(it);
    return true;
}

void ThumbnailLoader::thumbnailReady(uint handle, const QStringList& uris)
{
    for (const QString& uri : uris) {
        // Every size asked for: the answer to a job's own request ends its wait (a miss is then
        // decoded here); another size's may have made this one's too, else it waits on.
        for (const QString& key : m_keysByUri.value(uri)) {
            auto it = m_jobs.constFind(key);
            if (it == m_jobs.constEnd())
                continue;
            // The handle is 0 until the reply to Queue has been handled, so an answer that comes
            // earlier is treated as one for another size.
            const bool own = it->handle == handle;
            if (own)
                stopWaiting(uri, key);
            lookInCache(key, !own);
        }
    }
}

void ThumbnailLoader::thumbnailFailed(uint handle, const QStringList& uris, int, const QString&)
{
    for (const QString& uri : uris) {
        // Loops over a copy of the set, since stopWaiting removes keys from the stored one.
        for (const QString& key : m_keysByUri.value(uri)) {
            auto it = m_jobs.constFind(key);
            // A job whose handle is not known yet takes the failure as its own.
            if (it == m_jobs.constEnd() || (it->handle != 0 && it->handle != handle))
                continue;
            stopWaiting(uri, key);
            // Remembered so that a later request for this key decodes after a cache miss instead
            // of asking again.
            m_thumbnailerFailed.insert(key);
            decode(key);
        }
    }
}

// The last resort, limited to file names with an image extension. Anything else ends without an
// image, and its callbacks get nothing.
void ThumbnailLoader::decode(const QString& key)
{
    auto it = m_jobs.find(key);
    if (it == m_jobs.end())
        return;
    const QString name = it->path.section(u'/', -1);
    if (!FileClassification::extensions(FileKind::images)
             .contains(FileClassification::pathExtension(name))) {
        finish(key, std::nullopt);
        return;
    }
    const QString path = it->path;
    const int pixelSize = it->pixelSize;
    offMainThread(
        this, [path, pixelSize] { return IconCache::decodedThumbnail(path, pixelSize); },
        [this, key](const std::optional<QImage>& image) { finish(key, image); });
}

void ThumbnailLoader::finish(const QString& key, const std::optional<QImage>& image)
{
    auto it = m_jobs.find(key);
    if (it == m_jobs.end())
        return;
    // The callbacks are taken out and the job erased before any of them runs. A callback may call
    // request again, even for the same key, and must then meet the stored image or start a new
    // job, not join one that is ending.
    const std::vector<Done> waiting = std::move(it->waiting);
    stopWaiting(it->uri, key);
    m_jobs.erase(it);
    // Kept only so a retry decodes at once; a long session must not collect them forever.
    if (m_thumbnailerFailed.size() > capacity)
        m_thumbnailerFailed.clear();
    // The cache owns the copy and may drop it to make room. Misses are not stored, so the next
    // request for the key starts a new job.
    if (image && !image->isNull())
        m_images.insert(key, new QImage(*image));
    for (const Done& deliver : waiting)
        deliver(image && !image->isNull() ? image : std::nullopt);
}
