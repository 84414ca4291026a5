#include "NotifierItem.h"

#include <QDBusMessage>
#include <QDBusMetaType>

NotifierItem::NotifierItem(QDBusConnection bus, Hooks hooks, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_hooks(std::move(hooks))
{
    qDBusRegisterMetaType<NotifierPixmap>();
    qDBusRegisterMetaType<NotifierPixmaps>();
    m_exported =
        m_bus.registerObject(QString::fromLatin1(path), this,
                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                 QDBusConnection::ExportAllProperties);
}

NotifierItem::~NotifierItem()
{
    if (m_exported)
        m_bus.unregisterObject(QString::fromLatin1(path));
}

bool NotifierItem::registerWithWatcher()
{
    if (!m_exported)
        return false;
    // A path alone: the watcher takes this connection's own name for the service, so the item
    // is served by the connection that registered it.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.kde.StatusNotifierWatcher"),
        QStringLiteral("RegisterStatusNotifierItem"));
    call << QString::fromLatin1(path);
    // Not waited for: the watcher asks the bus about this connection while it answers.
    return m_bus.send(call);
}

void NotifierItem::setIcon(const QList<QImage>& sizes)
{
    NotifierPixmaps pixmaps;
    for (const QImage& image : sizes)
        pixmaps.append(NotifierPixmap::fromImage(image));
    if (pixmaps == m_pixmaps)
        return;
    m_pixmaps = pixmaps;
    Q_EMIT NewIcon();
}

void NotifierItem::Activate(int x, int y)
{
    if (m_hooks.activate)
        m_hooks.activate(QPoint(x, y));
}

void NotifierItem::SecondaryActivate(int, int) {}

void NotifierItem::ContextMenu(int x, int y)
{
    if (m_hooks.contextMenu)
        m_hooks.contextMenu(QPoint(x, y));
}

void NotifierItem::Scroll(int, const QString&) {}
