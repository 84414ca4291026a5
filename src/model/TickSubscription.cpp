/*
 * Ties a ticker's retain and release to the show and hide events of one view, seen through an
 * event filter.
 */
#include "TickSubscription.h"

#include <QEvent>

TickSubscription::TickSubscription(QObject* view, Callback callback, Ticker& ticker)
    : QObject(view), m_callback(std::move(callback)), m_ticker(&ticker)
{
    if (view)
        view->installEventFilter(this);
}

TickSubscription::~TickSubscription() { deactivate(); }

void TickSubscription::activate()
{
    // Keeps retain and release paired when activate() is called twice.
    if (m_active || !m_ticker)
        return;
    // Set before the callback runs, so a nested activate() returns early.
    m_active = true;
    m_ticker->retain();
    m_callback(QDateTime::currentDateTime());
    m_connection = connect(m_ticker, &Ticker::nowChanged, this,
                           [this](const QDateTime& now) { m_callback(now); });
}

void TickSubscription::deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    disconnect(m_connection);
    // The ticker is not owned and may already be gone.
    if (m_ticker)
        m_ticker->release();
}

bool TickSubscription::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Show)
            activate();
        else if (event->type() == QEvent::Hide)
            deactivate();
    }
    return QObject::eventFilter(watched, event);
}
