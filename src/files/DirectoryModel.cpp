#include "DirectoryModel.h"

#include "DirectoryListing.h"
#include "UserFolders.h"
#include "SerialQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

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
    directoryQueue().post([weak, path] {
        if (weak.expired())
            return;
        int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd >= 0 &&
            ::inotify_add_watch(fd, QFile::encodeName(path).constData(), watchMask) < 0) {
            ::close(fd);
            fd = -1;
        }
        onMainThread([weak, fd] {
            auto model = weak.lock();
            if (!model) {
                if (fd >= 0)
                    ::close(fd);
                return;
            }
            model->watchOpened(fd);
        });
    });
}

void DirectoryModel::watchOpened(int fd)
{
    if (fd < 0) {
        scheduleReopen(retryMissingMs);
        return;
    }
    cancelWatch();
    m_fd = fd;
    m_source = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_source.get(), &QSocketNotifier::activated, this, &DirectoryModel::readEvents);
    startListing();
}

void DirectoryModel::cancelWatch()
{
    m_source.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void DirectoryModel::scheduleReopen(int ms)
{
    m_retry.start(ms);
}

void DirectoryModel::readEvents()
{
    uint32_t seen = 0;
    alignas(inotify_event) char buf[8192];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n <= 0)
            break;
        for (ssize_t off = 0; off < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
            seen |= ev->mask;
            off += ssize_t(sizeof(inotify_event) + ev->len);
        }
    }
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
