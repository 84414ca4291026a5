#include "InotifyWatch.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

InotifyWatch::InotifyWatch(QObject* parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(100);
    connect(&m_settle, &QTimer::timeout, this, &InotifyWatch::changed);
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &InotifyWatch::drain);
}

InotifyWatch::~InotifyWatch()
{
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void InotifyWatch::setFolders(const QStringList& folders)
{
    if (m_fd < 0)
        return;
    for (auto it = m_watches.constBegin(); it != m_watches.constEnd(); ++it)
        ::inotify_rm_watch(m_fd, it.key());
    m_watches.clear();
    const uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE |
                          IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB | IN_ONLYDIR;
    for (const QString& folder : folders) {
        const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), mask);
        if (wd >= 0)
            m_watches.insert(wd, folder);
    }
}

void InotifyWatch::drain()
{
    alignas(struct inotify_event) char buffer[16 * 1024];
    bool any = false;
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        any = true;
    }
    if (any)
        m_settle.start();
}
