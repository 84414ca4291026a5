#pragma once

#include "Ticker.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>

/// Ticks for one view: while the view is shown the ticker is retained and the callback gets the
/// current time at once and then every tick; hiding or destroying the view releases it.
class TickSubscription final : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const QDateTime&)>;

    /// Follows `view`'s show and hide events; the subscription is owned by the view.
    TickSubscription(QObject* view, Callback callback, Ticker& ticker = Ticker::shared());
    ~TickSubscription() override;

    bool isActive() const { return m_active; }
    void activate();
    void deactivate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Callback m_callback;
    QPointer<Ticker> m_ticker;
    QMetaObject::Connection m_connection;
    bool m_active = false;
};
