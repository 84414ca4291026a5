/*
 * Reads and writes window manager properties over Qt's connection, sends requests to the root
 * window, lists the client windows and reports when a watched window becomes covered or visible.
 * State and workspace are written as properties before a window is mapped; afterwards the window
 * manager owns them, so the change goes out through sendToRoot(). Coverage has its own path:
 * watchCovered() files an entry in one process-wide watcher, a change of the stack or the screens
 * schedules a single pass, and recompute() calls back where the result differs from the last one.
 */
#include "X11Desktop.h"

#include "ScreenCoordinates.h"
#include "WindowCoverage.h"
#include "X11AtomCache.h"
#include "X11WindowStack.h"
#include "XcbReply.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace X11Desktop {
namespace {

template <typename T>
using Reply = XcbReply<T>;

// Takes the first screen of the display; XCB_NONE when the setup lists no screen.
xcb_window_t root(xcb_connection_t* c)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem ? it.data->root : XCB_NONE;
}

xcb_atom_t atom(xcb_connection_t* c, const QByteArray& name)
{
    return X11AtomCache::atom(c, name);
}

// An atom keeps its name as long as the server runs, so a cached entry cannot go stale. A failed
// lookup gives an empty name and is not cached, so the next call asks again.
QByteArray atomName(xcb_connection_t* c, xcb_atom_t a)
{
    static QHash<xcb_atom_t, QByteArray> cache;
    if (auto it = cache.constFind(a); it != cache.constEnd())
        return *it;
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr));
    if (!reply)
        return {};
    QByteArray name(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
    cache.insert(a, name);
    return name;
}

// The 1024 counts 32-bit units, so at most 1024 atoms are read. An unset property comes back with
// format 0 and ends as an empty list, the same as a failed request.
QList<xcb_atom_t> atomList(xcb_connection_t* c, xcb_window_t w, const QByteArray& property)
{
    QList<xcb_atom_t> out;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, atom(c, property), XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return out;
    const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 atoms.
    const int n = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < n; ++i)
        out.append(data[i]);
    return out;
}

QList<QByteArray> names(xcb_connection_t* c, const QList<xcb_atom_t>& atoms)
{
    QList<QByteArray> out;
    for (xcb_atom_t a : atoms)
        out.append(atomName(c, a));
    return out;
}

// Client messages of format 32 carry exactly five 32-bit values, hence the fixed array size. `w`
// is the window the message is about, not the one it is sent to.
void sendToRoot(xcb_connection_t* c, xcb_window_t w, xcb_atom_t type, const uint32_t (&data)[5])
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = type;
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    // The window manager holds substructure redirect on the root window, and this mask is what
    // makes the server deliver the event to it.
    xcb_send_event(c, 0, root(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

/// Works out which watched windows are wholly covered by other top-level windows (or lie off
/// every monitor), again after every change of the top-level windows. The server's own
/// visibility events cannot serve: translucent windows are redirected and always count as
/// uncovered. It works from the cached window stack, so a window dragged across the screen
/// costs no requests at all.
class CoverageWatcher final {
public:
    struct Watch {
        QPointer<QObject> context;
        std::function<void(bool)> report;
        // Empty until the first result, so that one differs from either value and is reported.
        std::optional<bool> covered;
        std::function<int()> inset;
    };
    QHash<xcb_window_t, Watch> watches;

    // The connections use `stack` as their context and capture `this`, so the watcher has to live
    // as long as the stack does.
    explicit CoverageWatcher(X11WindowStack* stack) : m_stack(stack)
    {
        QObject::connect(stack, &X11WindowStack::changed, stack, [this] { schedule(); });
        // Monitors added, removed, moved or resized change what can be seen.
        const auto watchScreen = [this, stack](QScreen* screen) {
            QObject::connect(screen, &QScreen::geometryChanged, stack, [this] { schedule(); });
        };
        for (QScreen* screen : QGuiApplication::screens())
            watchScreen(screen);
        QObject::connect(qGuiApp, &QGuiApplication::screenAdded, stack,
                         [this, watchScreen](QScreen* screen) {
                             watchScreen(screen);
                             schedule();
                         });
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, stack, [this] { schedule(); });
    }

    /// Once per turn of the event loop, however many windows moved.
    void schedule()
    {
        // Without watches no pass is queued, so moving windows cost nothing; watchCovered()
        // schedules one itself after adding an entry.
        if (m_scheduled || watches.isEmpty())
            return;
        m_scheduled = true;
        QTimer::singleShot(0, m_stack, [this] {
            // Cleared before the pass, so that a change made by a report during it can queue
            // another.
            m_scheduled = false;
            recompute();
        });
    }

private:
    void recompute();

    X11WindowStack* m_stack;
    bool m_scheduled = false;
};

// The watcher is built on the first call that finds a stack. Calls before that give nullptr and
// leave the static untouched, so a later one can still succeed.
CoverageWatcher* coverage()
{
    X11WindowStack* stack = X11WindowStack::instance();
    if (!stack)
        return nullptr;
    // One per process, made with the stack and never released: the stack outlives every panel.
    static CoverageWatcher* watcher = new CoverageWatcher(stack);
    return watcher;
}

// Compares each watched window with the mapped and drawn windows above it in the cached stack, and
// drops entries whose context is gone.
void CoverageWatcher::recompute()
{
    const QList<X11WindowStack::Window>& stack = m_stack->windows();
    const QList<QRect> monitors = ScreenCoordinates::nativeRects(ScreenCoordinates::screenScales());
    const bool stackingCounts = WindowCoverage::stackingCounts(SessionKind::current());
    for (auto it = watches.begin(); it != watches.end();) {
        if (!it->context) {
            it = watches.erase(it);
            continue;
        }
        // A watched window may sit inside a window manager's frame, while the stack lists
        // top-level windows, so the search is for the one that holds it.
        const quint32 top = m_stack->topLevelOf(it.key());
        int index = -1;
        for (int i = 0; i < stack.size() && index < 0; ++i) {
            if (stack[i].id == top)
                index = i;
        }
        if (index < 0 || !stack[index].mapped) {
            ++it;
            continue; // not on screen at all: the toolkit reports that
        }
        QList<QRect> above;
        // Where the stack cannot tell, only being off every monitor hides a window.
        for (int j = index + 1; stackingCounts && j < stack.size(); ++j) {
            if (stack[j].mapped && stack[j].drawn)
                above.append(stack[j].geometry);
        }
        // The shadow's margin may show from under a window: only the visible frame counts.
        const int inset = it->inset ? std::max(0, it->inset()) : 0;
        // A 200x100 window with an inset of 10 counts as its inner 180x80. An inset of 60 would
        // leave no height at all, and an empty rectangle would pass for covered, so the full
        // geometry is used then.
        const QRect visible = stack[index].geometry.adjusted(inset, inset, -inset, -inset);
        const bool covered = WindowCoverage::isCovered(visible.isEmpty() ? stack[index].geometry
                                                                         : visible,
                                                       above, monitors);
        if (it->covered != covered) {
            it->covered = covered;
            const xcb_window_t key = it.key();
            // Copied because the callback may remove its own entry, which would destroy the
            // function while it runs. It may also add entries and move the table's storage, so the
            // iterator is looked up again by key afterwards.
            const auto report = it->report; // the call may change the table
            report(covered);
            it = watches.find(key);
            if (it == watches.end())
                break;
        }
        ++it;
    }
}

} // namespace

// Without an application object, or on another platform plugin, there is no X11 interface and the
// answer is nullptr; the other functions here test for that first.
xcb_connection_t* connection()
{
    if (!qGuiApp)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool isAvailable() { return connection() != nullptr; }

void flush()
{
    if (xcb_connection_t* c = connection())
        xcb_flush(c);
}

bool wmSupports(const QByteArray& name)
{
    xcb_connection_t* c = connection();
    // The list is read from the server on each call, so a window manager that started or changed
    // meanwhile is taken into account.
    return c && atomList(c, root(c), "_NET_SUPPORTED").contains(atom(c, name));
}

// Reads the current list, edits it and writes it back whole. With ABOVE and STICKY set, removing
// ABOVE and adding BELOW leaves STICKY, BELOW. Removal comes first, so a name given in both lists
// ends up set.
void setStateBeforeMap(quint64 window, const QList<QByteArray>& add,
                       const QList<QByteArray>& remove)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const auto w = xcb_window_t(window);
    QList<xcb_atom_t> atoms = atomList(c, w, "_NET_WM_STATE");
    for (const QByteArray& name : remove)
        atoms.removeAll(atom(c, name));
    for (const QByteArray& name : add) {
        const xcb_atom_t a = atom(c, name);
        if (!atoms.contains(a))
            atoms.append(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM,
                        32, uint32_t(atoms.size()), atoms.constData());
    xcb_flush(c);
}

void requestState(quint64 window, bool on, const QByteArray& state)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // 1 = add, 0 = remove; source indication 1 = a normal application.
    const uint32_t data[5] = {on ? 1u : 0u, atom(c, state), 0, 1, 0};
    sendToRoot(c, xcb_window_t(window), atom(c, "_NET_WM_STATE"), data);
}

void setOnAllDesktops(quint64 window, bool mapped)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const uint32_t all = 0xFFFFFFFFu;
    if (mapped) {
        // The second value is the source indication again, 1 for a normal application.
        const uint32_t data[5] = {all, 1, 0, 0, 0};
        sendToRoot(c, xcb_window_t(window), atom(c, "_NET_WM_DESKTOP"), data);
        return;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window),
                        atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &all);
    xcb_flush(c);
}

// Waits for the server's reply. An unset property and a failed request both give nullopt, so a
// stored 0 stays distinct from no value.
std::optional<quint32> cardinal(quint64 window, const QByteArray& property)
{
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window), atom(c, property), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // For a property of another type the server reports that type's format but sends no value, so
    // the length has to be checked before reading.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

// 0 stands both for no active window and for a failed read.
quint64 activeWindow()
{
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root(c), atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

void recheckCovered()
{
    if (CoverageWatcher* watcher = coverage())
        watcher->schedule();
}

// The result never arrives inside this call: the first report comes from the pass scheduled here,
// on a later turn of the event loop. Watching the same window again replaces its callbacks and
// clears the last result, so the new callback hears the state even if it has not changed.
void watchCovered(quint64 window, QObject* context, std::function<void(bool)> report,
                  std::function<int()> inset)
{
    CoverageWatcher* watcher = coverage();
    if (!watcher)
        return;
    const auto w = xcb_window_t(window);
    if (!watcher->watches.contains(w))
        QObject::connect(context, &QObject::destroyed, [w] { coverage()->watches.remove(w); });
    watcher->watches.insert(w, {context, std::move(report), std::nullopt, std::move(inset)});
    watcher->schedule();
}

QList<QByteArray> wmSupported()
{
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    return names(c, atomList(c, root(c), "_NET_SUPPORTED"));
}

QList<QByteArray> windowStates(quint64 window)
{
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    return names(c, atomList(c, xcb_window_t(window), "_NET_WM_STATE"));
}

// Takes the ids from the root window's list, batches six requests per window, then builds an entry
// from each window's replies in the same order, which keeps the list bottom first.
QList<ClientWindow> clientWindows()
{
    QList<ClientWindow> out;
    xcb_connection_t* c = connection();
    if (!c)
        return out;
    const xcb_window_t r = root(c);
    Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
        c, xcb_get_property(c, 0, r, atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 4096),
        nullptr));
    if (!list || list->format != 32)
        return out;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    const int n = xcb_get_property_value_length(list.get()) / int(sizeof(xcb_window_t));
    // Send every request first, then collect the replies: one round trip for the whole list.
    struct Pending {
        xcb_window_t id;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_property_cookie_t types;
        xcb_get_property_cookie_t states;
        xcb_get_property_cookie_t extents;
    };
    QList<Pending> pending;
    // Fetched ahead of the loop, since the first lookup of an atom waits for the server and would
    // break up the batch.
    const xcb_atom_t typeAtom = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t stateAtom = atom(c, "_NET_WM_STATE");
    const xcb_atom_t extentsAtom = atom(c, "_NET_FRAME_EXTENTS");
    for (int i = 0; i < n; ++i) {
        const xcb_window_t w = ids[i];
        pending.append({w, xcb_get_window_attributes(c, w), xcb_get_geometry(c, w),
                        xcb_translate_coordinates(c, w, r, 0, 0),
                        xcb_get_property(c, 0, w, typeAtom, XCB_ATOM_ATOM, 0, 64),
                        xcb_get_property(c, 0, w, stateAtom, XCB_ATOM_ATOM, 0, 64),
                        xcb_get_property(c, 0, w, extentsAtom, XCB_ATOM_CARDINAL, 0, 4)});
    }
    // Reads any 32-bit property as plain numbers; an unset property or a failed reply gives an
    // empty list.
    const auto read32 = [c](xcb_get_property_cookie_t cookie) {
        QList<quint32> values;
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
            const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(quint32));
            for (int i = 0; i < count; ++i)
                values.append(data[i]);
        }
        return values;
    };
    // Without a stack `topLevels` stays empty and the frames come from _NET_FRAME_EXTENTS instead.
    X11WindowStack* stack = X11WindowStack::instance();
    QHash<quint32, QRect> topLevels;
    if (stack) {
        for (const X11WindowStack::Window& w : stack->windows())
            topLevels.insert(w.id, w.geometry);
    }
    for (const Pending& p : pending) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, p.attributes, nullptr));
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, p.geometry, nullptr));
        Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(c, p.origin, nullptr));
        // These three are read before the check below, because a reply that is never fetched stays
        // stored in the connection.
        const QList<quint32> types = read32(p.types);
        const QList<quint32> states = read32(p.states);
        const QList<quint32> extents = read32(p.extents);
        if (!attributes || !geometry || !origin)
            continue; // the window went away meanwhile
        ClientWindow window;
        window.id = p.id;
        // The geometry's own position is relative to the parent, which may be a frame, so only its
        // size is used. The position is the client's corner translated to the root: a client at
        // 4,30 inside a borderless frame at 100,50 gives 104,80.
        window.bounds = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::optional<QRect> topLevel;
        if (stack) {
            const quint32 top = stack->topLevelOf(p.id);
            // A top-level window equal to the client means it has no frame around it, and its own
            // rectangle would hide the extents from frameOf().
            if (top != 0 && top != p.id && topLevels.contains(top))
                topLevel = topLevels.value(top);
        }
        window.frame = frameOf(window.bounds, topLevel, extents);
        window.types = names(c, QList<xcb_atom_t>(types.cbegin(), types.cend()));
        window.states = names(c, QList<xcb_atom_t>(states.cbegin(), states.cend()));
        window.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        out.append(window);
    }
    return out;
}

QRect frameOf(const QRect& client, const std::optional<QRect>& topLevel,
              const QList<quint32>& extents)
{
    if (topLevel)
        return *topLevel;
    if (extents.size() < 4)
        return client;
    // Bounded: a broken property must not make a window cover the whole desktop.
    const auto side = [&extents](int i) { return int(std::min<quint32>(extents[i], 4096)); };
    // The extents come as left, right, top, bottom, but adjusted() takes left, top, right, bottom.
    // A client of 800x600 at 104,80 with extents 4, 4, 30, 4 becomes 808x634 at 100,50. The limit
    // applies before the cast to int, where a huge value could turn negative.
    return client.adjusted(-side(0), -side(2), side(1), side(3));
}

} // namespace X11Desktop
