/*
 * Decides what a file tile's context menu offers and turns that decision into a QMenu. The caller
 * first settles the affected files with targets, puts them in a Context, and passes the list from
 * items to build. The list is plain comparable data, so the choice of items can be checked without
 * creating widgets. Nothing here acts on files: a chosen entry just reports its action through the
 * trigger callback.
 */
#include "FileContextMenu.h"

#include <QFileInfo>
#include <QIcon>
#include <QMenu>

namespace FileContextMenu {

QList<QUrl> targets(const QUrl& clicked, const QList<QUrl>& selectedInOrder)
{
    // A click outside the selection acts on the clicked file alone and leaves the other selected
    // files untouched.
    return selectedInOrder.contains(clicked) ? selectedInOrder : QList<QUrl>{clicked};
}

QList<Item> items(const Context& context)
{
    const qsizetype n = context.targets.size();
    const bool one = n == 1;
    const QString count = QString::number(n);
    const QString firstName =
        n > 0 ? QFileInfo(context.targets.first().toLocalFile()).fileName() : QString();
    auto item = [](Action action, const QString& text) { return Item{action, text, false, {}}; };
    // A default Item has the separator action, which build turns into a dividing line.
    const Item divider{};

    QList<Item> out;
    out << item(Action::open, one ? u"Open"_qs : u"Open "_qs + count + u" Items"_qs);
    // Left out when no application is known, so the submenu is never empty.
    if (one && !context.applications.isEmpty())
        out << Item{Action::openWith, u"Open With"_qs, false, context.applications};
    out << item(Action::quickLook, u"Quick Look"_qs);
    out << divider;
    if (one && context.zone == ZoneType::ordinary)
        out << item(Action::rename, u"Rename…"_qs);
    out << item(Action::duplicate, u"Duplicate"_qs);
    out << item(Action::compress, one ? u"Compress “"_qs + firstName + u"”"_qs
                                      : u"Compress "_qs + count + u" Items"_qs);
    out << item(Action::share, u"Share…"_qs);
    out << divider;
    out << item(Action::copy, u"Copy"_qs);
    out << item(Action::copyPath, u"Copy Path"_qs);
    out << item(Action::showInFileManager, u"Show in File Manager"_qs);
    if (one)
        out << item(Action::getInfo, u"Get Info"_qs);
    if (context.clickedIsPinned)
        out << item(Action::unpin, u"Let Rules Decide Its Zone"_qs);
    out << divider;
    // The last group depends on the zone: tag and shelf zones offer to take the file out of the
    // zone, and an ordinary zone offers the Trash, the one item marked destructive.
    switch (context.zone) {
    case ZoneType::tag:
        out << item(Action::removeTag, u"Remove Tag “"_qs + context.tag + u"”"_qs);
        break;
    case ZoneType::shelf:
        out << item(Action::removeFromShelf, u"Remove from Shelf"_qs);
        break;
    case ZoneType::ordinary:
        out << Item{Action::moveToTrash, u"Move to Trash"_qs, true, {}};
        break;
    }
    return out;
}

// The menu belongs to `parent`; with a null parent the caller must delete it. The callbacks hold
// their own copies of `trigger`, since they run after this call has returned.
QMenu* build(const QList<Item>& items, QWidget* parent,
             const std::function<void(Action, const QString&)>& trigger)
{
    auto* menu = new QMenu(parent);
    for (const Item& item : items) {
        if (item.action == Action::separator) {
            menu->addSeparator();
            continue;
        }
        if (item.action == Action::openWith) {
            QMenu* sub = menu->addMenu(item.text);
            for (const auto& app : item.applications) {
                const QString id = app.id;
                // The id is captured by value because `items` may be gone by the time the entry is
                // chosen. Using the menu as context ends the connection with it.
                sub->addAction(app.name, menu, [trigger, id] { trigger(Action::openWith, id); });
            }
            continue;
        }
        const Action action = item.action;
        QAction* entry =
            menu->addAction(item.text, menu, [trigger, action] { trigger(action, QString()); });
        if (item.destructive) {
            // Carries the flag over to the QAction, which has no such notion of its own.
            entry->setProperty("destructive", true);
            entry->setIcon(QIcon::fromTheme(u"user-trash"_qs));
        }
    }
    return menu;
}

} // namespace FileContextMenu
