#include "FolderWatcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <sys/inotify.h>
#include <unistd.h>

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
}

FolderWatcher::~FolderWatcher()
{
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd); // drops every watch with it
}

FolderWatcher& FolderWatcher::shared()
{
    static FolderWatcher* watcher = [] {
        auto* w = new FolderWatcher;
        // Owned by the application object, so it goes with the event loop it needs.
        if (QCoreApplication* app = QCoreApplication::instance())
            w->setParent(app);
        return w;
    }();
    return *watcher;
}

QString FolderWatcher::exhaustedMessage()
{
    return tr("Tessaly: the system has no folder watches left (the limit is set by "
              "fs.inotify.max_user_watches), so some zones and lists will not update by "
              "themselves. Raising the limit, or closing programs that watch many folders, "
              "fixes this.");
}

int FolderWatcher::add(const QString& path, uint32_t mask, Handler handler, int* error)
{
    if (m_fd < 0) {
        if (error)
            *error = ENOSYS;
        return 0;
    }
    int token = 0;
    bool ranOut = false;
    {
        // Under the lock, so a concurrent last `remove` of the same folder cannot take the
        // kernel watch away between the add and the count.
        std::lock_guard lock(m_mutex);
        // IN_MASK_ADD: a folder another holder watches keeps the events that holder asked for.
        const int wd =
            ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), mask | IN_MASK_ADD);
        if (wd < 0) {
            const int err = errno;
            if (error)
                *error = err;
            ranOut = err == ENOSPC && !m_exhausted;
            if (ranOut)
                m_exhausted = true;
        } else {
            token = m_nextToken++;
            m_holders.insert(token, Holder{wd, mask, std::move(handler)});
            m_tokensByWd[wd].append(token);
        }
    }
    if (ranOut)
        reportExhausted();
    return token;
}

void FolderWatcher::reportExhausted()
{
    std::fprintf(stderr, "%s\n", qPrintable(exhaustedMessage()));
    // Emitted on the watcher's own thread, whichever thread ran out.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT watchesExhausted(); }, Qt::QueuedConnection);
}

void FolderWatcher::remove(int token)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_holders.find(token);
    if (it == m_holders.end())
        return;
    const int wd = it->wd;
    m_holders.erase(it);
    if (wd < 0)
        return; // the kernel dropped this watch already
    QList<int>& tokens = m_tokensByWd[wd];
    tokens.removeAll(token);
    if (tokens.isEmpty()) {
        m_tokensByWd.remove(wd);
        ::inotify_rm_watch(m_fd, wd);
    }
}

bool FolderWatcher::exhausted() const
{
    std::lock_guard lock(m_mutex);
    return m_exhausted;
}

int FolderWatcher::watchCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_tokensByWd.size());
}

void FolderWatcher::readEvents()
{
    // Combined per watch for this read, then handed out outside the lock: a handler may add or
    // remove watches.
    QHash<int, uint32_t> byWd;
    bool overflowed = false;
    alignas(inotify_event) char buf[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n <= 0)
            break;
        for (ssize_t off = 0; off + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
            if (ev->wd >= 0)
                byWd[ev->wd] |= ev->mask;
            else if (ev->mask & IN_Q_OVERFLOW)
                overflowed = true;
            off += ssize_t(sizeof(inotify_event) + ev->len);
        }
    }
    QList<std::pair<Handler, uint32_t>> calls;
    {
        std::lock_guard lock(m_mutex);
        // Events were lost: every holder hears of it and reads its folder again.
        if (overflowed) {
            for (auto wd = m_tokensByWd.cbegin(); wd != m_tokensByWd.cend(); ++wd)
                byWd[wd.key()] |= IN_Q_OVERFLOW;
        }
        for (auto it = byWd.cbegin(); it != byWd.cend(); ++it) {
            const QList<int> tokens = m_tokensByWd.value(it.key());
            for (int token : tokens) {
                Holder& holder = m_holders[token];
                // Removal and unmount reach every holder whatever it asked for.
                const uint32_t shown =
                    it.value() & (holder.mask | IN_IGNORED | IN_UNMOUNT | IN_Q_OVERFLOW);
                if (shown && holder.handler)
                    calls.append({holder.handler, shown});
                if (it.value() & IN_IGNORED)
                    holder.wd = -1;
            }
            if (it.value() & IN_IGNORED)
                m_tokensByWd.remove(it.key());
        }
    }
    for (const auto& [handler, mask] : calls)
        handler(mask);
}
