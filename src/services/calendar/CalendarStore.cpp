#include "CalendarStore.h"

#include "ICalFiles.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QFileInfo>

CalendarStore::CalendarStore(QObject* parent) : QObject(parent)
{
    m_root = UserDefaults::open()->value(QLatin1String(rootKey)).toString();
    connect(&m_watch, &InotifyWatch::changed, this, [this] {
        // A calendar folder may have been added or removed.
        rewatch();
        Q_EMIT changed();
    });
    rewatch();
}

CalendarStore& CalendarStore::shared()
{
    // Owned by the application object, as the folder watcher it uses is: a static one would
    // outlive that watcher and touch it at exit.
    static CalendarStore* store = new CalendarStore(QCoreApplication::instance());
    return *store;
}

void CalendarStore::setRoot(const QString& root)
{
    m_root = root;
    auto defaults = UserDefaults::open();
    defaults->setValue(QLatin1String(rootKey), root);
    defaults->sync();
    rewatch();
    Q_EMIT changed();
}

CalendarAccess CalendarStore::access() const
{
    if (m_root.isEmpty())
        return CalendarAccess::notDetermined;
    const QFileInfo info(m_root);
    return info.isDir() && info.isReadable() && info.isExecutable() ? CalendarAccess::fullAccess
                                                                    : CalendarAccess::denied;
}

void CalendarStore::rewatch()
{
    if (access() != CalendarAccess::fullAccess) {
        m_watch.setFolders({});
        return;
    }
    QStringList folders{m_root};
    folders += ICalFiles::calendarFolders(m_root);
    m_watch.setFolders(folders);
}
