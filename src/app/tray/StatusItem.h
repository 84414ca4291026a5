#pragma once

#include "MenuBarView.h"

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

class AppStore;
class QMenu;

/// The tray icon and what it opens: a left click toggles the popover beside the icon (beside the
/// pointer when the tray gives no geometry), a right click or a Control-click the status menu,
/// built afresh each time and never attached, so the next left click reaches the popover again.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    StatusItem(AppStore& store, MenuBarHooks hooks, QObject* parent = nullptr);
    ~StatusItem() override;

    /// Whether a tray host is there to show the icon.
    static bool trayAvailable();

    void statusClicked(QSystemTrayIcon::ActivationReason reason, Qt::KeyboardModifiers modifiers);
    void togglePopover();
    bool isPopoverShown() const;
    void closePopover();
    /// Builds the status menu as it is now; the caller shows it.
    std::unique_ptr<QMenu> buildMenu();
    /// The menu shown by the last right click, while it is open.
    QMenu* shownMenu() const { return m_menu.get(); }

    MenuBarView& popover() { return *m_popover; }
    QSystemTrayIcon& tray() { return m_tray; }
    /// The icon's state: true while in edit mode.
    bool showsEditing() const { return m_showsEditing; }

private:
    void showMenu();
    void setEditingIcon(bool editing);

    AppStore& m_store;
    MenuBarHooks m_hooks;
    QSystemTrayIcon m_tray;
    std::unique_ptr<MenuBarView> m_popover;
    std::unique_ptr<QMenu> m_menu;
    bool m_showsEditing = false;
};
