/*
 * Ties one view to the shared ticker and holds on to it only while ticks are needed. Show and hide
 * events, the model's visibility and the two setters all end in `reevaluate`, which pairs each
 * `retain` with one `release`.
 */
#include "WidgetTicks.h"

#include "Ticker.h"

#include <QEvent>
#include <QWidget>

WidgetTicks::WidgetTicks(QWidget* view, WidgetModelPtr model, Callback callback)
    : WidgetTicks(view, std::move(model), std::move(callback), Ticker::shared())
{
}

WidgetTicks::WidgetTicks(QWidget* view, WidgetModelPtr model, Callback callback, Ticker& ticker)
    : QObject(view), m_view(view), m_model(std::move(model)), m_callback(std::move(callback)),
      m_ticker(ticker)
{
    m_view->installEventFilter(this);
    if (m_model)
        connect(m_model.get(), &WidgetModel::isVisibleChanged, this, &WidgetTicks::reevaluate);
    // A view already visible gets its first callback from here, inside the constructor, so what
    // the callback uses must exist by then.
    reevaluate();
}

WidgetTicks::~WidgetTicks()
{
    if (m_active) {
        disconnect(m_connection);
        m_ticker.release();
    }
}

void WidgetTicks::setWanted(bool wanted)
{
    if (m_wanted == wanted)
        return;
    m_wanted = wanted;
    reevaluate();
}

void WidgetTicks::setWhileCovered(bool on)
{
    if (m_whileCovered == on)
        return;
    m_whileCovered = on;
    reevaluate();
}

bool WidgetTicks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        reevaluate();
    return QObject::eventFilter(watched, event);
}

void WidgetTicks::reevaluate()
{
    // `m_whileCovered` overrides only the model's visibility; an unwanted or hidden view still
    // stops.
    const bool shouldRun =
        m_wanted && m_view->isVisible() && (!m_model || m_model->isVisible() || m_whileCovered);
    if (shouldRun == m_active)
        return;
    m_active = shouldRun;
    if (m_active) {
        m_ticker.retain();
        m_connection = connect(&m_ticker, &Ticker::nowChanged, this,
                               [this](const QDateTime& now) { m_callback(now); });
        // Comes last because the callback may call `setWanted(false)`, which re-enters here and
        // needs `m_active` and `m_connection` already set to stop the ticks.
        m_callback(QDateTime::currentDateTime());
    } else {
        disconnect(m_connection);
        m_ticker.release();
    }
}
