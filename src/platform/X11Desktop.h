#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;
struct xcb_connection_t;

/// The few X11 requests the desktop layer needs beyond Qt, on Qt's own xcb connection so they
/// are ordered with Qt's requests for the same windows. Every function does nothing (or
/// answers nothing) when the program does not run on X11.
namespace X11Desktop {

bool isAvailable();
/// Qt's own connection to the display it uses (so `-display` and `-platform xcb:display=…`
/// hold for everything), or nullptr when the program does not run on X11.
xcb_connection_t* connection();
/// Sends every queued request to the server now (the event loop does it before it sleeps).
void flush();
/// Whether the window manager lists the atom in _NET_SUPPORTED.
bool wmSupports(const QByteArray& name);
/// Every atom the window manager lists in _NET_SUPPORTED, by name.
QList<QByteArray> wmSupported();

/// Writes _NET_WM_STATE of a window that is not mapped yet: adds `add`, removes `remove`,
/// keeps the rest. Window managers read it when the window is mapped.
void setStateBeforeMap(quint64 window, const QList<QByteArray>& add,
                       const QList<QByteArray>& remove);
/// Asks the window manager to add or remove a state of a mapped window.
void requestState(quint64 window, bool on, const QByteArray& state);
/// Puts the window on every workspace: _NET_WM_DESKTOP 0xFFFFFFFF, as a property before the
/// window is mapped and as a request to the window manager once it is.
void setOnAllDesktops(quint64 window, bool mapped);

/// A 32-bit CARDINAL property of a window (such as _NET_WM_DESKTOP), when set.
std::optional<quint32> cardinal(quint64 window, const QByteArray& property);
/// The window the window manager calls active (_NET_ACTIVE_WINDOW), 0 for none.
quint64 activeWindow();

/// Tells `report` whether the top-level window is wholly covered by other windows or off the
/// screen, at once and after every change of the top-level windows, while `context` lives.
/// `inset` gives, in device pixels, a band along the window's edges that does not count (a
/// shadow's margin): only what lies inside it must be covered.
void watchCovered(quint64 window, QObject* context, std::function<void(bool)> report,
                  std::function<int()> inset = {});
/// Works coverage out again soon, for a watched window whose inset changed.
void recheckCovered();

/// The atoms of a window's _NET_WM_STATE, by name.
QList<QByteArray> windowStates(quint64 window);

/// One top-level client window as the window manager lists it, bottom to top.
struct ClientWindow final {
    quint64 id = 0;
    /// The client area, in the root window's device pixels (origin top left).
    QRect bounds;
    /// All the window takes on screen with the window manager's decorations: its frame window,
    /// or the client area widened by _NET_FRAME_EXTENTS when it has no frame of its own.
    QRect frame;
    QList<QByteArray> types;
    QList<QByteArray> states;
    bool viewable = false;
};
/// The windows of _NET_CLIENT_LIST_STACKING, bottom first; empty without a window manager.
QList<ClientWindow> clientWindows();
/// The frame of a client: the top-level window holding it when that is another window (a
/// window manager's frame), else the client widened by its frame extents (left, right, top,
/// bottom, as _NET_FRAME_EXTENTS lists them).
QRect frameOf(const QRect& client, const std::optional<QRect>& topLevel,
              const QList<quint32>& extents);

} // namespace X11Desktop
