/*
 * Reads and writes a window's WM_HINTS, moves the input focus and asks the window manager to
 * activate windows, all through direct xcb requests. Each public function fetches the connection
 * and gives up at once when it is null. Queries block until the server answers, while changes wait
 * in xcb's buffer, so the functions that make them end with a flush. activate() picks its route
 * from what the server says about the window and the window manager.
 */
#include "X11Keyboard.h"

#include "X11Desktop.h"
#include "XcbReply.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace X11Keyboard {
namespace {

template <typename T>
using Reply = XcbReply<T>;

using X11Desktop::connection;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // The 0 lets the server create an unknown name, so XCB_ATOM_NONE comes back only when the
    // request itself fails. Nothing is cached: each call costs a round trip.
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t root(xcb_connection_t* c)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : XCB_NONE;
}

// WM_HINTS as the ICCCM lays it out: nine 32-bit fields, the input flag first.
constexpr int hintFields = 9;
constexpr uint32_t inputHintFlag = 1;

bool wmSupports(xcb_connection_t* c, xcb_atom_t wanted)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root(c), atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + n, wanted) != atoms + n;
}
} // namespace

std::optional<bool> inputHint(quint64 window)
{
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, xcb_window_t(window), XCB_ATOM_WM_HINTS,
                                                XCB_ATOM_WM_HINTS, 0, hintFields),
                               nullptr));
    // An absent property still gets a reply, with format 0. The 8 bytes cover the two fields read
    // below, flags and input.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 8)
        return std::nullopt;
    const auto* fields = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // With the flag clear the input field means nothing, so the answer is none rather than false.
    if (!(fields[0] & inputHintFlag))
        return std::nullopt;
    return fields[1] != 0;
}

void setInputHint(quint64 window, bool input)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const auto w = xcb_window_t(window);
    // Zeros stand for whatever the window has not set: a property of 8 fields fills 32 bytes and
    // leaves the ninth at 0.
    uint32_t fields[hintFields] = {};
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, hintFields),
        nullptr));
    if (reply && reply->format == 32) {
        const int bytes = std::min(xcb_get_property_value_length(reply.get()), int(sizeof(fields)));
        std::memcpy(fields, xcb_get_property_value(reply.get()), size_t(bytes));
    }
    // Added to the flags already read, so the other hints stay valid when all nine fields are
    // written back.
    fields[0] |= inputHintFlag;
    fields[1] = input ? 1 : 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        hintFields, fields);
    xcb_flush(c);
}

void focus(quint64 window, quint32 time)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // The server ignores a time older than the last focus change, so a late call with a real press
    // time cannot take the keyboard back from a newer one.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, xcb_window_t(window),
                        time ? time : XCB_CURRENT_TIME);
    xcb_flush(c);
}

void activate(quint64 window, quint32 time)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_atom_t active = atom(c, "_NET_ACTIVE_WINDOW");
    // A window that went away meanwhile: the window manager would ignore the request.
    const Reply<xcb_get_window_attributes_reply_t> alive(xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(window)), nullptr));
    if (window == 0 || !alive || !wmSupports(c, active)) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                            time ? time : XCB_CURRENT_TIME);
        xcb_flush(c);
        return;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = active;
    event.data.data32[0] = 2; // source: a pager, acting for the user
    event.data.data32[1] = time ? time : XCB_CURRENT_TIME;
    // Sent to the root window, where the window manager listens through these masks; event.window
    // names the target.
    xcb_send_event(c, 0, root(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

quint64 focusedWindow()
{
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // No focus at all already arrives as 0, so only the pointer root needs mapping.
    if (!reply || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return 0;
    return reply->focus;
}

} // namespace X11Keyboard
