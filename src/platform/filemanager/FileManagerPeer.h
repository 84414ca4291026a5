#pragma once

#include <QDBusMessage>
#include <QStringList>

/// Calls to the desktop's file manager and previewer over the session bus
/// (org.freedesktop.FileManager1, org.gnome.NautilusPreviewer). The messages are built here;
/// callers send them from the automation queue, never from the main thread.
namespace FileManagerPeer {

inline constexpr const char* fileManagerService = "org.freedesktop.FileManager1";
inline constexpr const char* previewerService = "org.gnome.NautilusPreviewer";

/// ShowItems(uris, startup id): the file manager opens with the items selected.
QDBusMessage showItemsCall(const QStringList& uris);
/// ShowItemProperties(uris, startup id): the file manager's properties window.
QDBusMessage showItemPropertiesCall(const QStringList& uris);
/// ShowFile(uri, window id, close if shown): the previewer toggles its window for the file.
QDBusMessage previewFileCall(const QString& uri, quint32 windowId);

/// Whether a service has an owner on the session bus. Blocking.
bool isOnBus(const char* service);

} // namespace FileManagerPeer
