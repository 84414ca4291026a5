/*
 * Joins two conditions, the view being shown and the model being visible, into one on/off state.
 * Show and hide events and the model's signal all lead to `reevaluate`, which calls back only when
 * the state flips.
 */
#include "OnScreen.h"

#include <QEvent>
#include <QWidget>

OnScreen::OnScreen(QWidget* view, WidgetModelPtr model, Callback callback)
    : m_view(view), m_model(std::move(model)), m_callback(std::move(callback))
{
    m_view->installEventFilter(this);
    if (m_model)
        connect(m_model.get(), &WidgetModel::isVisibleChanged, this, &OnScreen::reevaluate);
}

OnScreen::~OnScreen()
{
    m_view->removeEventFilter(this);
    if (m_on) {
        // Cleared first, so `isOnScreen` already answers false inside the callback.
        m_on = false;
        m_callback(false);
    }
}

void OnScreen::start()
{
    m_started = true;
    reevaluate();
}

bool OnScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        reevaluate();
    return QObject::eventFilter(watched, event);
}

void OnScreen::reevaluate()
{
    // Changes before `start` are not lost: `start` evaluates the state afresh.
    if (!m_started)
        return;
    const bool on = m_view->isVisible() && (!m_model || m_model->isVisible());
    if (on == m_on)
        return;
    m_on = on;
    m_callback(on);
}
