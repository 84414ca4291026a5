#pragma once

#include "MenuBarView.h"

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

class AppStore;
class MenuExporter;
class NotifierHostWatch;
class NotifierItem;
class QMenu;

/// The tray icon and what it opens: a left click toggles the popover beside the icon (beside the
/// pointer when the tray gives no geometry), a right click or a Control-click the status menu.
/// The menu is attached to the icon, so a StatusNotifier host (which draws menus itself and
/// never asks the item) gets it over D-Bus; its texts follow the state whenever it changes and
/// again as it is about to show, since such a host may draw the layout it already holds.
/// The toolkit settles once per process between a StatusNotifier item and an embedded icon; when
/// it settled for the embedded icon and a StatusNotifier host appears later (a panel started
/// after Tessaly), the icon becomes Tessaly's own StatusNotifier item instead, and goes back to
/// the embedded one while no host is there.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    StatusItem(AppStore& store, MenuBarHooks hooks, QObject* parent = nullptr);
    ~StatusItem() override;

    /// Whether a tray host is there to show the icon.
    bool trayAvailable() const;

    void statusClicked(QSystemTrayIcon::ActivationReason reason, Qt::KeyboardModifiers modifiers);
    void togglePopover();
    bool isPopoverShown() const;
    void closePopover();
    /// Builds the status menu as it is now; the caller shows it.
    std::unique_ptr<QMenu> buildMenu();
    /// The status menu, attached to the icon once built: built when first asked for (a right
    /// click, a StatusNotifier host reading it), since nothing shows it at rest.
    QMenu& menu();
    /// The status menu while it is open.
    QMenu* shownMenu() const;

    /// The popover, built when first asked for.
    MenuBarView& popover();
    QSystemTrayIcon& tray() { return m_tray; }
    /// The icon's state: true while in edit mode.
    bool showsEditing() const { return m_showsEditing; }

private:
    void showMenu();
    /// The attached menu's texts as things are now.
    void updateMenu();
    void setEditingIcon(bool editing);
    /// Follows StatusNotifier hosts when the toolkit chose the embedded icon.
    void watchLateHost();
    void hostPresentChanged(bool present);

    AppStore& m_store;
    MenuBarHooks m_hooks;
    /// Attached to the icon once built: declared before it, so it goes after it.
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon m_tray;
    std::unique_ptr<MenuBarView> m_popover;
    std::unique_ptr<NotifierHostWatch> m_hostWatch;
    std::unique_ptr<NotifierItem> m_notifier;
    std::unique_ptr<MenuExporter> m_menuExporter;
    bool m_notifierPublished = false;
    QAction* m_editAction = nullptr;
    QAction* m_hideAction = nullptr;
    bool m_showsEditing = false;
};
