#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type

#include <QMenu>

class AppStore;

/// The menu of a widget (secondary click or Control-click anywhere on it): "Configure …",
/// the edit-mode switch, the window toggles, the "Arrange" submenu, "Duplicate", "Hide",
/// "Remove Widget" and "Quit Tessaly". Toggles show the configuration's Boolean (false when
/// missing) and write true or false into it. Actions that end the widget run on the next turn
/// of the event loop, so the menu is never deleted under its own feet.
class WidgetContextMenu final : public QMenu {
    Q_OBJECT
public:
    WidgetContextMenu(const WidgetModelPtr& model, AppStore& store, QWidget* parent = nullptr);

    /// The action with exactly this text, in the menu or its submenu; null when none.
    QAction* action(const QString& text) const;
    QMenu* arrangeMenu() const { return m_arrange; }

    /// "layer" for "Bring to Front": the largest layer of all widgets (missing counts as 0) + 1.
    static double frontLayer(const QList<WidgetModelPtr>& widgets);
    /// "layer" for "Send to Back": the smallest layer of all widgets - 1.
    static double backLayer(const QList<WidgetModelPtr>& widgets);

private:
    QAction* addToggle(QMenu* menu, const QString& text, const QString& key);

    WidgetModelPtr m_model; // shared with the host
    AppStore& m_store;
    QMenu* m_arrange = nullptr; // child
};
