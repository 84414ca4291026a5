/*
 * Watches property changes on the X connection and asks for the attention state to be dropped from
 * registered windows. Each new value of the state property leads from the event filter to check,
 * which reads the window's states and sends a request only if the flag is there. Without a
 * connection the atom stays 0, no window is stored and the filter is not installed.
 */
#include "AttentionRefusal.h"

#include "X11AtomCache.h"
#include "X11Desktop.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

namespace {
const QByteArray attention = "_NET_WM_STATE_DEMANDS_ATTENTION";
}

AttentionRefusal& AttentionRefusal::shared()
{
    static AttentionRefusal* refusal = new AttentionRefusal; // for the life of the process
    return *refusal;
}

AttentionRefusal::AttentionRefusal()
{
    xcb_connection_t* c = X11Desktop::connection();
    if (!c)
        return;
    m_stateAtom = X11AtomCache::atom(c, "_NET_WM_STATE");
    // The toolkit already follows property changes of its own windows.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

AttentionRefusal::~AttentionRefusal()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void AttentionRefusal::add(quint64 window)
{
    if (m_stateAtom != 0)
        m_windows.insert(quint32(window));
}

void AttentionRefusal::remove(quint64 window)
{
    m_windows.remove(quint32(window));
}

void AttentionRefusal::check(quint64 window)
{
    if (m_stateAtom == 0 || !m_windows.contains(quint32(window)))
        return;
    // Removing the flag changes the property again; this test ends the cycle.
    if (X11Desktop::windowStates(window).contains(attention))
        X11Desktop::requestState(window, false, attention);
}

bool AttentionRefusal::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (m_windows.isEmpty() || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client; masking it leaves the type.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->atom == m_stateAtom && notify->state == XCB_PROPERTY_NEW_VALUE)
        check(notify->window);
    return false; // the toolkit reads the same state for its own purposes
}
