#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class KeyboardHolder;
class PopupSurface;
class WaylandClient;
class WidgetSurface;

/// Shows the Qt popups opened from a layer panel (a context menu, its submenus, a drop-down
/// list) as popups of the panel's surface rather than as XWayland windows, which see no click
/// on a native window and may not get the keyboard. The popup's widget stays known to Qt but
/// unmapped and is drawn like the panel; input reaches it through the grab the compositor gives
/// a popup.
///
/// It watches the whole application for popups being shown: they are made anywhere above the
/// platform layer (a child of a widget in a panel, a submenu of a menu), opened just as on X11,
/// and the panel sees a popup only as a child, not when it opens or where it goes.
class LayerPopups final : public QObject {
    Q_OBJECT
public:
    /// Watches the application from now on; once is enough.
    static void install(WaylandClient& client);

    /// Our surface a popup should open on: that of the window of the widget it belongs to
    /// (a panel, or the menu a submenu comes from); nullptr when that is not one of ours, so
    /// the popup stays a window of its own.
    static WidgetSurface* parentSurfaceFor(const QWidget* popup);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit LayerPopups(WaylandClient& client);
    ~LayerPopups() override;
    void opened(QWidget* popup);
    void closed(QWidget* popup);
    void forgetDeleted();
    /// Destroys the open popups from the top down to `index` (inclusive), hiding their widgets.
    void closeFrom(size_t index);
    struct Open;
    Open* find(const QWidget* popup);
    /// Makes the popup's surface; the first waits until the keyboard is ours, if it was not.
    void showSurface(Open& open);
    struct Open final {
        QPointer<QWidget> widget;
        QPointer<WidgetSurface> parent;
        quint32 serial = 0;
        std::unique_ptr<PopupSurface> surface;
    };

    WaylandClient& m_client;
    /// Open popups, the one every other lies on first: each grabs on top of the one before.
    std::vector<Open> m_open;
    /// Takes the keyboard for the open popups when none of our surfaces had it.
    std::unique_ptr<KeyboardHolder> m_keyboard;
};
