#pragma once

#include "AppStore.h"
#include "PanelWindow.h"
#include "WidgetModel.h"

#include <memory>
#include <optional>

class DisplayArrangement;

/// The window that carries one widget on the desktop, or as a mirror on one other display.
/// It follows the widget's frame (a mirror at the same relative place on its display), its
/// "floating" and "clickThrough" settings (click-through never applies in edit mode), and
/// reports whether it can be seen into the model. The widget chrome inside places the regions
/// that move and resize it. It takes the keyboard only when a click asks for it (any click on a
/// zone, or the keyboard shortcut), and offers key presses to the model's key handler first;
/// then Tab and Shift+Tab (except in a text that types tabs), F6 and Shift+F6 ask for the next
/// or previous widget, and the Menu key or Shift+F10 opens the widget's context menu.
class WidgetPanel final : public PanelWindow {
    Q_OBJECT
public:
    /// Called only by the window manager.
    WidgetPanel(WidgetModelPtr model, AppStore& store, DisplayArrangement& displays,
                std::optional<QString> mirrorOn = std::nullopt);
    ~WidgetPanel() override;

    const WidgetModelPtr& model() const { return m_model; }
    std::optional<QString> mirrorOn() const { return m_mirrorOn; }
    AppStore& store() const { return m_store; }
    DisplayArrangement& displays() const { return m_displays; }
    /// "Hide in Screen Sharing": kept, though X11 has no way to honour it.
    bool isPrivate() const { return m_private; }

    /// The frame this panel should have: the widget's, or for a mirror the mapped one.
    CodableRect targetFrame() const;
    /// Moves the panel to its target frame when it is elsewhere.
    void refreshFrame();
    /// Whether the widget casts a shadow (the theme's `shadow`, and a shape to cast it: a
    /// material other than `clear`, or a picture). It shows while a compositor runs.
    bool castsShadow() const { return m_castsShadow; }
    /// Whether the compositor is asked to blur what lies behind (the translucent materials).
    bool blursBehind() const { return m_blursBehind; }
    /// The rounded shape of a visible frame of `size`, as a region for the window system.
    static QRegion roundedRegion(const QSize& size, double radius);

    /// Which way a key moves the keyboard between widgets, if it does: forward for Tab and F6,
    /// back with Shift; Tab not while `typesTabs` (the focus is in a text that types them).
    static std::optional<bool> tourDirection(int key, Qt::KeyboardModifiers modifiers,
                                             bool typesTabs);
    /// Whether a key opens the context menu: the Menu key, or Shift+F10.
    static bool opensMenu(int key, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    /// The keyboard should go to the next (forward) or previous widget in reading order.
    void keyboardTourRequested(bool forward, quint32 time);

protected:
    /// The first screen of the arrangement the window manager places widgets on.
    double frameFlipHeight() const override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    /// Puts the panel back at its target frame before it is mapped: a window manager that
    /// sized it its own way (a tiling one) would otherwise keep that size.
    void showEvent(QShowEvent* event) override;
    /// Zones on any click (their search field and keyboard selection); other widgets when the
    /// click lands on something that takes typing.
    bool wantsKeyboard(QPoint position) const override;
    /// The widget model's key handler sees every key press first.
    bool handleKeyFirst(QKeyEvent* event) override;

private:
    void applyInputSettings();
    void applyShadow();
    void layoutChildren();

    WidgetModelPtr m_model; // shared with the store and the other panels of this widget
    AppStore& m_store;
    DisplayArrangement& m_displays;
    const std::optional<QString> m_mirrorOn;
    bool m_private = false;
    bool m_castsShadow = false;
    bool m_blursBehind = false;
    double m_radius = 0;
    double m_opacity = 1;
    bool m_shadowApplied = false;
    int m_appliedMargin = 0;
    QWidget* m_content = nullptr; // child, owned by this window
};
