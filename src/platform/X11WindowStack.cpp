#include "X11WindowStack.h"

#include "XcbReply.h"

#include <QGuiApplication>
#include <QPointer>
#include <QSet>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
template <typename T>
using Reply = XcbReply<T>;

QRect outerRect(int x, int y, int width, int height, int border)
{
    return QRect(x, y, width + 2 * border, height + 2 * border);
}
} // namespace

X11WindowStack* X11WindowStack::instance()
{
    static QPointer<X11WindowStack> stack;
    if (stack || !qGuiApp)
        return stack;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return nullptr;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (!screens.rem)
        return nullptr;
    stack = new X11WindowStack(c, screens.data->root);
    stack->setParent(qGuiApp); // goes with the application, before its connection does
    return stack;
}

X11WindowStack::X11WindowStack(xcb_connection_t* connection, quint32 root)
    : m_connection(connection), m_root(root)
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    m_ownIdBase = setup->resource_id_base;
    m_ownIdMask = setup->resource_id_mask;
    // Add the top-level windows' structure events to what Qt already selects on the root.
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, m_root), nullptr));
    const uint32_t mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    m_requests += 2;
    xcb_flush(m_connection);
    qGuiApp->installNativeEventFilter(this);
}

X11WindowStack::~X11WindowStack()
{
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

const QList<X11WindowStack::Window>& X11WindowStack::windows()
{
    if (m_lost)
        reread();
    return m_windows;
}

void X11WindowStack::reread()
{
    xcb_connection_t* c = m_connection;
    if (xcb_connection_has_error(c))
        return;
    Reply<xcb_query_tree_reply_t> tree;
    // Each top-level window's own structure events, asked for before its place and geometry
    // are read, so no change falls between the two: Qt folds a burst of configure events of one
    // event window into the last, and those the root window gets for all of its children at
    // once would lose all but the last child's. Qt's own windows select their own events.
    // Windows first met here are selected, then the tree is read again.
    for (int pass = 0; pass < 2; ++pass) {
        const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(c, m_root);
        ++m_requests;
        m_readSequence = treeCookie.sequence;
        tree.reset(xcb_query_tree_reply(c, treeCookie, nullptr));
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        bool selected = false;
        QSet<quint32> present;
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            present.insert(children[i]);
            if (!m_selected.contains(children[i]) && !isOwn(children[i])) {
                selectStructure(children[i]);
                selected = true;
            }
        }
        m_selected.intersect(present);
        if (!selected)
            break;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());
    // Every request first, then the replies: one round trip for the whole list.
    QList<xcb_get_window_attributes_cookie_t> attributeCookies;
    QList<xcb_get_geometry_cookie_t> geometryCookies;
    for (int i = 0; i < n; ++i) {
        attributeCookies.append(xcb_get_window_attributes(c, children[i]));
        geometryCookies.append(xcb_get_geometry(c, children[i]));
    }
    m_requests += 2 * quint64(n);
    QList<Window> windows;
    for (int i = 0; i < n; ++i) {
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, attributeCookies[i], nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometryCookies[i], nullptr));
        if (!a || !g)
            continue; // gone meanwhile
        windows.append({children[i], outerRect(g->x, g->y, g->width, g->height, g->border_width),
                        a->map_state != XCB_MAP_STATE_UNMAPPED,
                        a->_class != XCB_WINDOW_CLASS_INPUT_ONLY});
    }
    m_windows = windows;
    m_lost = false;
}

bool X11WindowStack::isOwn(quint32 window) const
{
    return (window & ~m_ownIdMask) == m_ownIdBase;
}

void X11WindowStack::selectStructure(quint32 window)
{
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    m_selected.insert(window);
    ++m_requests;
}

int X11WindowStack::indexOf(quint32 id) const
{
    for (int i = 0; i < m_windows.size(); ++i) {
        if (m_windows[i].id == id)
            return i;
    }
    return -1;
}

quint32 X11WindowStack::topLevelOf(quint32 window)
{
    if (window == 0 || window == m_root)
        return 0;
    if (indexOf(window) >= 0 && !m_lost)
        return window;
    if (const auto it = m_topOf.constFind(window); it != m_topOf.constEnd())
        return *it;
    quint32 w = window;
    for (int depth = 0; depth < 16; ++depth) {
        Reply<xcb_query_tree_reply_t> up(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, w), nullptr));
        ++m_requests;
        if (!up || up->parent == XCB_NONE)
            return 0;
        if (up->parent == m_root) {
            m_topOf.insert(window, w);
            return w;
        }
        w = up->parent;
    }
    return 0;
}

void X11WindowStack::forgetTopLevel(quint32 window)
{
    m_topOf.remove(window);
    for (auto it = m_topOf.begin(); it != m_topOf.end();) {
        if (it.value() == window)
            it = m_topOf.erase(it);
        else
            ++it;
    }
}

bool X11WindowStack::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    handle(message);
    // The root window's events about its children come only because this stack asked for
    // them; Qt takes any configure event of the root window for a change of the monitors and
    // reads them all again, so they stop here. Everything else is Qt's as well.
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY:
        return reinterpret_cast<const xcb_create_notify_event_t*>(event)->parent == m_root;
    case XCB_DESTROY_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_GRAVITY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY: {
        // These all start with the event window and then the window concerned.
        const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        return e->event == m_root && e->window != m_root;
    }
    default:
        return false;
    }
}

void X11WindowStack::handle(const void* message)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Events the server sent before the last full read describe what that read already holds.
    const bool stale = qint32(event->full_sequence - m_readSequence) < 0;
    switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
        if (e->parent != m_root || stale || indexOf(e->window) >= 0)
            return;
        // Its own events from now on (see reread), and its place as the stack is read again.
        if (!isOwn(e->window))
            selectStructure(e->window);
        m_lost = true;
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        forgetTopLevel(e->window);
        m_selected.remove(e->window); // its id may come back for another window
        if (e->event != m_root || stale)
            return;
        const int i = indexOf(e->window);
        if (i < 0)
            return;
        m_windows.removeAt(i);
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        forgetTopLevel(e->window);
        if (e->event != m_root || stale)
            return;
        if (e->parent == m_root) {
            m_lost = true; // a new top-level window of unknown size: read the stack again
        } else {
            const int i = indexOf(e->window);
            if (i < 0)
                return;
            m_windows.removeAt(i);
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        // A top-level window's own configure events, and the root window's copies that were
        // not folded away (see reread): each tells where the window is now, so both serve.
        if ((e->event != e->window && e->event != m_root) || e->window == m_root || stale)
            return;
        const int i = indexOf(e->window);
        if (i < 0)
            return;
        Window w = m_windows.takeAt(i);
        w.geometry = outerRect(e->x, e->y, e->width, e->height, e->border_width);
        // The event names the sibling it now lies just above; none means the bottom.
        const int below = e->above_sibling == XCB_NONE ? -1 : indexOf(e->above_sibling);
        if (e->above_sibling != XCB_NONE && below < 0) {
            m_windows.insert(i, w);
            m_lost = true;
        } else {
            m_windows.insert(below + 1, w);
        }
        break;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY: {
        const bool map = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
        // Both events start with the same fields: event, then window.
        const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (e->event != m_root || stale)
            return;
        const int i = indexOf(e->window);
        if (i < 0)
            return;
        m_windows[i].mapped = map;
        break;
    }
    case XCB_CIRCULATE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_circulate_notify_event_t*>(event);
        if (e->event != m_root || stale)
            return;
        const int i = indexOf(e->window);
        if (i < 0)
            return;
        const Window w = m_windows.takeAt(i);
        if (e->place == XCB_PLACE_ON_TOP)
            m_windows.append(w);
        else
            m_windows.prepend(w);
        break;
    }
    case XCB_GRAVITY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_gravity_notify_event_t*>(event);
        if (e->event != m_root || stale)
            return;
        const int i = indexOf(e->window);
        if (i < 0)
            return;
        m_windows[i].geometry.moveTo(e->x, e->y);
        break;
    }
    default:
        return;
    }
    Q_EMIT changed();
}
