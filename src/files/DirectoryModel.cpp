#include "DirectoryModel.h"

#include "DirectoryListing.h"
#include "FolderWatcher.h"
#include "UserFolders.h"
#include "SerialQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

#include <sys/inotify.h>

namespace {
/// "tessaly.dir": folder listings and watch descriptors.
SerialQueue& directoryQueue()
{
    static SerialQueue queue(QStringLiteral("tessaly.dir"));
    return queue;
}

using Registry = QHash<QString, std::weak_ptr<DirectoryModel>>;

Registry& registry()
{
    static Registry models;
    return models;
}

// Entry changes (added, removed, renamed, finished writing, attributes) and the folder's own
// removal or move. Content writes in progress are left out: the close after writing reports
// the final size once.
constexpr uint32_t watchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                               IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                               IN_ONLYDIR;
constexpr uint32_t goneMask = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

// Results of the background queue come back here; the model is held only weakly meanwhile.
void onMainThread(std::function<void()> fn)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

} // namespace

QString DirectoryModel::standardizedPath(const QString& path)
{
    QString expanded = UserFolders::expandTilde(path);
    if (QDir::isRelativePath(expanded))
        expanded = QDir::current().absoluteFilePath(expanded);
    return QDir::cleanPath(expanded);
}

std::shared_ptr<DirectoryModel> DirectoryModel::shared(const QString& path)
{
    const QString key = standardizedPath(path);
    Registry& models = registry();
    if (auto live = models.value(key).lock())
        return live;
    models.removeIf([](const Registry::iterator it) { return it.value().expired(); });
    FolderWatcher::shared(); // made here, on the main thread, where its events are read
    std::shared_ptr<DirectoryModel> model(new DirectoryModel(key));
    model->m_self = model;
    models.insert(key, model);
    model->openWatch();
    model->startListing();
    return model;
}

DirectoryModel::DirectoryModel(QString path) : m_path(std::move(path))
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(debounceMs);
    connect(&m_pending, &QTimer::timeout, this, &DirectoryModel::startListing);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &DirectoryModel::openWatch);
}

DirectoryModel::~DirectoryModel()
{
    cancelWatch();
}

void DirectoryModel::startListing()
{
    std::weak_ptr<DirectoryModel> weak = m_self;
    const QString path = m_path;
    directoryQueue().post([weak, path] {
        if (weak.expired())
            return;
        QList<FileEntry> entries = DirectoryListing::list(path);
        onMainThread([weak, entries = std::move(entries)]() mutable {
            if (auto model = weak.lock())
                model->publish(std::move(entries));
        });
    });
}

void DirectoryModel::publish(QList<FileEntry> entries)
{
    if (entries != m_entries) {
        m_entries = std::move(entries);
        Q_EMIT entriesChanged();
    }
    if (!m_loaded) {
        m_loaded = true;
        Q_EMIT loadedChanged();
    }
    Q_EMIT listingPublished();
}

void DirectoryModel::openWatch()
{
    std::weak_ptr<DirectoryModel> weak = m_self;
    const QString path = m_path;
    // On the worker: resolving the path can block on a slow or dead mount.
    directoryQueue().post([weak, path] {
        if (weak.expired())
            return;
        const int token = FolderWatcher::shared().add(path, watchMask, [weak](uint32_t mask) {
            if (auto model = weak.lock())
                model->eventsArrived(mask);
        });
        onMainThread([weak, token] {
            auto model = weak.lock();
            if (!model) {
                FolderWatcher::shared().remove(token);
                return;
            }
            model->watchOpened(token);
        });
    });
}

void DirectoryModel::watchOpened(int token)
{
    if (token == 0) {
        // Missing, unreadable, or no watches left: look again later.
        scheduleReopen(retryMissingMs);
        return;
    }
    cancelWatch();
    m_watch = token;
    startListing();
}

void DirectoryModel::cancelWatch()
{
    if (m_watch != 0) {
        FolderWatcher::shared().remove(m_watch);
        m_watch = 0;
    }
}

void DirectoryModel::scheduleReopen(int ms)
{
    m_retry.start(ms);
}

void DirectoryModel::eventsArrived(uint32_t seen)
{
    if (m_watch == 0)
        return; // a watch given up meanwhile
    if (seen & goneMask) {
        // The folder itself went away: show that at once and look for it again by path.
        cancelWatch();
        m_pending.stop();
        startListing();
        scheduleReopen(reopenAfterGoneMs);
        return;
    }
    if (seen != 0)
        m_pending.start();
}
