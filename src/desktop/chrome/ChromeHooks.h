#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type

#include <QColor>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QWidget;

/// What the widget chrome needs from layers it may not include, set once by the composition
/// root before the first panel is made. Every hook has a working default, so the chrome runs
/// (and is tested) without them.
struct ChromeHooks final {
    /// Makes a widget's content view; by default the placeholder. `accent` is the theme's
    /// accent at creation; later changes reach the content through WidgetHost::accentChanged
    /// and the palette's Highlight role.
    using ContentFactory =
        std::function<QWidget*(const WidgetModelPtr& model, const QColor& accent, QWidget* parent)>;
    ContentFactory makeContent;

    /// Opens Studio at a section (none: where it was) with a widget selected (null: none).
    std::function<void(std::optional<QString> section, QUuid widget)> openStudio;

    /// "Bring to Front" and "Send to Back"; by default the stacking rule is applied to the
    /// model directly (the window manager restacks on the change).
    std::function<void(WidgetModel& model)> bringToFront;
    std::function<void(WidgetModel& model)> sendToBack;

    /// "Quit Tessaly"; by default the application's event loop is asked to quit.
    std::function<void()> quit;

    /// The hooks every host uses.
    static ChromeHooks& current();
};
