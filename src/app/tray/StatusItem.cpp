#include "StatusItem.h"

#include "AppStore.h"
#include "MenuExporter.h"
#include "NotifierHostWatch.h"
#include "NotifierItem.h"
#include "PointerPosition.h"
#include "PopoverPlacement.h"
#include "StatusIcon.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {
QList<QImage> notifierImages(bool editing)
{
    QList<QImage> sizes;
    for (int size : {16, 22, 24, 32, 48, 64})
        sizes.append(StatusIcon::trayImage(editing, size));
    return sizes;
}

/// Whether the toolkit's tray icon is a StatusNotifier item: the toolkit then keeps a bus
/// connection of its own for it, named after the process id and a count of its icons.
bool toolkitServesNotifierItem()
{
    const qint64 pid = QCoreApplication::applicationPid();
    for (int n = 1; n <= 4; ++n) {
        if (QDBusConnection(QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(pid).arg(n))
                .isConnected())
            return true;
    }
    return false;
}
} // namespace

StatusItem::StatusItem(AppStore& store, MenuBarHooks hooks, QObject* parent)
    : QObject(parent), m_store(store), m_hooks(std::move(hooks))
{
    setEditingIcon(m_store.edit().isEditing());
    connect(&m_store.edit(), &EditState::isEditingChanged, this, &StatusItem::setEditingIcon);

    connect(&m_store.edit(), &EditState::isEditingChanged, this, &StatusItem::updateMenu);
    connect(&m_store.edit(), &EditState::allHiddenChanged, this, &StatusItem::updateMenu);
    m_tray.setToolTip(QStringLiteral("Tessaly: click for controls, right-click to quit"));
    connect(&m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                statusClicked(reason, QGuiApplication::queryKeyboardModifiers());
            });
    m_tray.show();
    // The toolkit's own StatusNotifier item hands the attached menu to its host as it registers:
    // it needs the menu now. An embedded icon and Tessaly's own item build it when first asked.
    if (toolkitServesNotifierItem())
        menu();
    watchLateHost();
}

StatusItem::~StatusItem() = default;

QMenu& StatusItem::menu()
{
    if (!m_menu) {
        m_menu = buildMenu();
        m_editAction = m_menu->actions().at(1);
        m_hideAction = m_menu->actions().at(2);
        connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusItem::updateMenu);
        m_tray.setContextMenu(m_menu.get());
    }
    return *m_menu;
}

bool StatusItem::trayAvailable() const
{
    return m_notifierPublished || QSystemTrayIcon::isSystemTrayAvailable();
}

void StatusItem::watchLateHost()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || toolkitServesNotifierItem())
        return; // no bus, or the toolkit's own item follows its host itself
    m_hostWatch = std::make_unique<NotifierHostWatch>(bus);
    connect(m_hostWatch.get(), &NotifierHostWatch::hostPresentChanged, this,
            &StatusItem::hostPresentChanged);
    connect(m_hostWatch.get(), &NotifierHostWatch::watcherAppeared, this, [this] {
        if (m_notifierPublished)
            m_notifier->registerWithWatcher();
    });
}

void StatusItem::hostPresentChanged(bool present)
{
    if (present == m_notifierPublished)
        return;
    if (present) {
        if (!m_notifier) {
            NotifierItem::Hooks hooks;
            hooks.activate = [this](QPoint) { togglePopover(); };
            hooks.contextMenu = [this](QPoint) {
                closePopover();
                showMenu();
            };
            m_notifier = std::make_unique<NotifierItem>(QDBusConnection::sessionBus(),
                                                        std::move(hooks));
            m_notifier->setIcon(notifierImages(m_showsEditing));
            // The same menu the embedded icon opens, drawn by the host itself.
            m_menuExporter = std::make_unique<MenuExporter>(
                QDBusConnection::sessionBus(), [this]() -> QMenu& { return menu(); },
                [this] { updateMenu(); });
            if (m_menuExporter->isExported())
                m_notifier->setMenuPath(QString::fromLatin1(MenuExporter::path));
        }
        if (!m_notifier->isExported() || !m_notifier->registerWithWatcher())
            return; // the embedded icon stays
        m_notifierPublished = true;
        // An embedding proxy would show the same icon a second time.
        m_tray.hide();
        return;
    }
    m_notifierPublished = false;
    m_tray.show();
}

void StatusItem::setEditingIcon(bool editing)
{
    m_showsEditing = editing;
    m_tray.setIcon(StatusIcon::icon(editing));
    if (m_notifier)
        m_notifier->setIcon(notifierImages(editing));
}

void StatusItem::statusClicked(QSystemTrayIcon::ActivationReason reason,
                               Qt::KeyboardModifiers modifiers)
{
    if (reason == QSystemTrayIcon::Context ||
        (reason == QSystemTrayIcon::Trigger && (modifiers & Qt::ControlModifier))) {
        closePopover();
        showMenu();
        return;
    }
    if (reason == QSystemTrayIcon::Trigger)
        togglePopover();
}

QMenu* StatusItem::shownMenu() const
{
    return m_menu && m_menu->isVisible() ? m_menu.get() : nullptr;
}

MenuBarView& StatusItem::popover()
{
    // Built with the first click: its texts load faces (bold, monospaced) that nothing else
    // shown at rest uses.
    if (!m_popover) {
        MenuBarHooks popoverHooks = m_hooks;
        popoverHooks.close = [this] { closePopover(); };
        m_popover = std::make_unique<MenuBarView>(m_store, std::move(popoverHooks));
        m_popover->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        m_popover->setWindowTitle(QStringLiteral("Tessaly"));
    }
    return *m_popover;
}

bool StatusItem::isPopoverShown() const { return m_popover && m_popover->isVisible(); }

void StatusItem::closePopover()
{
    if (m_popover)
        m_popover->close();
}

void StatusItem::togglePopover()
{
    if (isPopoverShown()) {
        closePopover();
        return;
    }
    MenuBarView& view = popover();
    view.prepareToShow();
    view.adjustSize();
    QRect anchor = m_tray.geometry();
    if (!anchor.isValid() || anchor.isEmpty())
        anchor = QRect(PointerPosition::global(), QSize(1, 1)); // a tray that tells nothing of its icon
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    view.move(PopoverPlacement::topLeft(anchor, view.size(), available));
    view.show();
    view.activateWindow();
}

void StatusItem::updateMenu()
{
    if (!m_menu)
        return; // built as things are when first asked for
    const EditState& edit = m_store.edit();
    m_editAction->setText(edit.isEditing() ? QStringLiteral("Done Editing Layout")
                                           : QStringLiteral("Edit Layout"));
    m_hideAction->setText(edit.allHidden() ? QStringLiteral("Show Widgets")
                                           : QStringLiteral("Hide Widgets"));
}

std::unique_ptr<QMenu> StatusItem::buildMenu()
{
    auto menu = std::make_unique<QMenu>();
    const EditState& edit = m_store.edit();
    menu->addAction(QStringLiteral("Open Studio"), menu.get(), [this] {
        if (m_hooks.openStudio)
            m_hooks.openStudio(false);
    });
    menu->addAction(edit.isEditing() ? QStringLiteral("Done Editing Layout")
                                     : QStringLiteral("Edit Layout"),
                    menu.get(),
                    [this] { m_store.edit().setEditing(!m_store.edit().isEditing()); });
    menu->addAction(edit.allHidden() ? QStringLiteral("Show Widgets")
                                     : QStringLiteral("Hide Widgets"),
                    menu.get(),
                    [this] { m_store.edit().setAllHidden(!m_store.edit().allHidden()); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Quit Tessaly"), QKeySequence(Qt::CTRL | Qt::Key_Q), menu.get(),
                    [this] {
                        if (m_hooks.quit)
                            m_hooks.quit();
                    });
    return menu;
}

void StatusItem::showMenu()
{
    // A tray that embeds the icon (XEmbed) opens the attached menu itself on a right click and
    // still reports the click: the menu is then open already.
    if (shownMenu())
        return;
    QMenu& shown = menu();
    updateMenu();
    shown.popup(PointerPosition::global());
}
