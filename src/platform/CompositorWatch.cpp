/*
 * Learns whether a compositor runs by asking who owns the screen's compositor selection, then
 * follows XFixes owner events for it. The constructor reads the starting state before it tries
 * XFixes, so that answer stands even where no notifications can be had. After that, the event
 * filter feeds setRunning, which signals real changes only.
 */
#include "CompositorWatch.h"

#include "X11Desktop.h"
#include "XcbReply.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

namespace {
template <typename T>
using Reply = XcbReply<T>;

using X11Desktop::connection;

/// The screen number of the display name (":0.1" is screen 1), 0 when none is given.
int screenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    // Searching from the colon skips dots in a host name. For ":0.1" the dot is at index 2 and the
    // rest, "1", gives 1; for ":0" there is no dot, ok stays false and the result is 0.
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    bool ok = false;
    const int n = dot < 0 ? 0 : display.mid(dot + 1).toInt(&ok);
    return ok ? n : 0;
}

xcb_window_t rootOf(xcb_connection_t* c, int screen)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem && i < screen; ++i)
        xcb_screen_next(&it);
    // A number past the last screen falls back to the first one.
    if (!it.rem)
        it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : XCB_NONE;
}
} // namespace

CompositorWatch& CompositorWatch::shared()
{
    static CompositorWatch* watch = new CompositorWatch; // for the life of the process
    return *watch;
}

CompositorWatch::CompositorWatch()
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const int screen = screenNumber();
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // The 0 lets the server create the atom if it does not exist yet, so a compositor that starts
    // later can still be matched.
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr));
    if (!atom)
        return;
    m_selection = atom->atom;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr));
    m_running = owner && owner->owner != XCB_NONE;

    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return; // the state at start is all there is to know
    // XFixes expects a client to negotiate the version before its other requests.
    Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    if (!version)
        return;
    m_xfixesEvent = xfixes->first_event;
    xcb_xfixes_select_selection_input(c, rootOf(c, screen), m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // Nothing here waits for a reply to the selection request, so it is pushed out of the buffer
    // explicitly.
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CompositorWatch::~CompositorWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (m_xfixesEvent < 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    // Only a new owner other than none means running; the destroy and close subtypes mean it is
    // gone, whatever owner they carry.
    if (notify->selection == m_selection)
        setRunning(notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                   notify->owner != XCB_NONE);
    return false; // Qt follows the same selection for its own purposes
}

void CompositorWatch::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged(running);
}
