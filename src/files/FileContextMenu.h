#pragma once

#include "filemanager/ApplicationsForFile.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QMenu;
class QWidget;

/// The context menu of a file tile in a zone: which items show, in which order, with which
/// texts. Building the list is plain logic; `build` turns it into a menu whose items call
/// back with their action.
namespace FileContextMenu {

enum class ZoneType { ordinary, shelf, tag };

enum class Action {
    separator,
    open,
    openWith,
    quickLook,
    rename,
    duplicate,
    compress,
    share,
    copy,
    copyPath,
    showInFileManager,
    getInfo,
    unpin,
    removeTag,
    removeFromShelf,
    moveToTrash,
};

struct Context final {
    /// The files acted on (see `targets`).
    QList<QUrl> targets;
    ZoneType zone = ZoneType::ordinary;
    /// The zone's tag, for tag zones.
    QString tag;
    /// Whether the clicked file's name is in the zone's "pinned" list.
    bool clickedIsPinned = false;
    /// The applications offered under "Open With" (asked only for one target).
    QList<ApplicationsForFile::Application> applications;
};

struct Item final {
    Action action = Action::separator;
    QString text;
    bool destructive = false;
    /// "Open With" entries.
    QList<ApplicationsForFile::Application> applications;
    bool operator==(const Item&) const = default;
};

/// The selected files in display order when the clicked file is among them, else the clicked
/// file alone.
QList<QUrl> targets(const QUrl& clicked, const QList<QUrl>& selectedInOrder);

QList<Item> items(const Context& context);

/// A menu of the items; choosing one calls `trigger` with its action (and, for "Open With",
/// the application id).
QMenu* build(const QList<Item>& items, QWidget* parent,
             const std::function<void(Action, const QString& applicationId)>& trigger);

} // namespace FileContextMenu
