#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "WidgetModel.h"

#include <QObject>

#include <functional>

class QWidget;

/// Whether a content view is on screen: shown, and its panel neither covered nor hidden (the
/// model's isVisible). The callback hears every change, and `false` once more when the view
/// goes away while on screen, so a view that holds a shared service in it always gives it back.
class OnScreen final : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(bool onScreen)>;

    /// Held by the view as its last member, so it ends (and reports `false`) while what the
    /// callback uses still exists. The callback is not called from the constructor; call `start`
    /// once the view is ready for it.
    OnScreen(QWidget* view, WidgetModelPtr model, Callback callback);
    ~OnScreen() override;

    bool isOnScreen() const { return m_on; }
    /// Evaluates the current state and reports it if it differs from "off".
    void start();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reevaluate();

    QWidget* m_view;
    WidgetModelPtr m_model;
    Callback m_callback;
    bool m_started = false;
    bool m_on = false;
};
