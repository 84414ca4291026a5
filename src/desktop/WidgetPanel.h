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
/// that move and resize it.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyInputSettings();
    void layoutChildren();

    WidgetModelPtr m_model; // shared with the store and the other panels of this widget
    AppStore& m_store;
    DisplayArrangement& m_displays;
    const std::optional<QString> m_mirrorOn;
    bool m_private = false;
    QWidget* m_content = nullptr; // child, owned by this window
};
