#include "InotifyWatch.h"

#include "FolderWatcher.h"

#include <QCoreApplication>

#include <QPointer>

#include <algorithm>

#include <sys/inotify.h>

InotifyWatch::InotifyWatch(QObject* parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        m_burst.invalidate();
        Q_EMIT changed();
    });
}

InotifyWatch::~InotifyWatch()
{
    // The shared store lives until exit, after the application object, which took the folder
    // watcher (and every watch) with it: nothing is left to remove then.
    if (!QCoreApplication::instance()) {
        m_tokens.clear();
        return;
    }
    clear();
}

void InotifyWatch::clear()
{
    for (int token : std::as_const(m_tokens))
        FolderWatcher::shared().remove(token);
    m_tokens.clear();
    m_folders.clear();
}

void InotifyWatch::setFolders(const QStringList& folders)
{
    clear();
    const uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE |
                          IN_DELETE_SELF | IN_MOVE_SELF | IN_ATTRIB | IN_ONLYDIR;
    const QPointer<InotifyWatch> self(this);
    for (const QString& folder : folders) {
        const int token = FolderWatcher::shared().add(folder, mask, [self](uint32_t) {
            if (self)
                self->noteChange();
        });
        if (token != 0) {
            m_tokens.append(token);
            m_folders.append(folder);
        }
    }
}

void InotifyWatch::noteChange()
{
    if (!m_burst.isValid())
        m_burst.start();
    // Each change restarts the wait, but never past the longest delay since the first.
    const qint64 left = maxDelayMs - m_burst.elapsed();
    m_settle.start(int(std::clamp<qint64>(left, 0, settleMs)));
}
