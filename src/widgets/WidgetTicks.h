#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "WidgetModel.h"

#include <QDateTime>
#include <QObject>

#include <functional>

class Ticker;
class QWidget;

/// The shared ticker's seconds for one content view, only while the view is shown and its
/// panel is on screen (the model's isVisible: not covered, not hidden). The callback gets the
/// time at once when ticks start and then every whole second; the view decides whether what it
/// shows changed and repaints only then. No view owns a timer of its own.
class WidgetTicks final : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const QDateTime&)>;

    /// Owned by `view`.
    WidgetTicks(QWidget* view, WidgetModelPtr model, Callback callback);
    WidgetTicks(QWidget* view, WidgetModelPtr model, Callback callback, Ticker& ticker);
    ~WidgetTicks() override;

    bool isActive() const { return m_active; }
    /// Ticks can be turned off while nothing moves (a stopped stopwatch, a finished countdown).
    void setWanted(bool wanted);
    bool isWanted() const { return m_wanted; }
    /// Ticks go on while the panel is covered too: a view that has nothing to show yet keeps
    /// trying to get something (still never while the view itself is hidden).
    void setWhileCovered(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reevaluate();

    QWidget* m_view;
    WidgetModelPtr m_model;
    Callback m_callback;
    Ticker& m_ticker;
    QMetaObject::Connection m_connection;
    bool m_wanted = true;
    bool m_whileCovered = false;
    bool m_active = false;
};
