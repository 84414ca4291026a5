/*
 * Builds D-Bus method calls for the file manager and the previewer without sending them, and asks
 * the session bus whether a service has an owner. The two file manager calls share one builder, as
 * they differ only in the method name.
 */
#include "FileManagerPeer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace FileManagerPeer {
namespace {
QDBusMessage fileManagerCall(const char* method, const QStringList& uris)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(fileManagerService), QStringLiteral("/org/freedesktop/FileManager1"),
        QString::fromLatin1(fileManagerService), QString::fromLatin1(method));
    // The empty string is the startup id; the method signature requires the argument even when
    // there is none.
    call << uris << QString();
    return call;
}
} // namespace

QDBusMessage showItemsCall(const QStringList& uris)
{
    return fileManagerCall("ShowItems", uris);
}

QDBusMessage showItemPropertiesCall(const QStringList& uris)
{
    return fileManagerCall("ShowItemProperties", uris);
}

QDBusMessage previewFileCall(const QString& uri, quint32 windowId)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(previewerService), QStringLiteral("/org/gnome/NautilusPreviewer"),
        QString::fromLatin1(previewerService), QStringLiteral("ShowFile"));
    // QtDBus takes the wire type from the C++ type, so without the cast the id would go out as
    // unsigned.
    call << uri << int(windowId) << true;
    return call;
}

bool isOnBus(const char* service)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> reply =
        bus.interface()->isServiceRegistered(QString::fromLatin1(service));
    return reply.isValid() && reply.value();
}

} // namespace FileManagerPeer
