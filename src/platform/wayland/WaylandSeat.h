#pragma once

#include "PointerCursor.h"
#include "WidgetSurface.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <utility>

class QWindow;
struct wl_seat;
struct wl_pointer;
struct wl_keyboard;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

/// The pointer and keyboard of the compositor's seat, delivered to the widgets of our layer
/// surfaces as Qt events on their (unmapped) windows, so Qt's own routing to children, mouse
/// grabs and popups apply. Positions are given globally from the surface's position, since
/// surface-local ones shift as a dragged surface moves. The keyboard's keymap is read from
/// every keymap event (tools that type send their own).
class WaylandSeat final {
public:
    explicit WaylandSeat(wl_seat* seat);
    ~WaylandSeat();
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

    /// The surface of ours that has the keyboard, if any.
    WidgetSurface* keyboardFocus() const { return m_keyboardFocus; }
    /// The global position of the pointer as last seen over one of our surfaces.
    QPointF pointerPosition() const { return m_global; }
    /// Whether the pointer is over one of our surfaces now (or held by one while a button is
    /// down).
    bool isPointerOverSurface() const { return !m_pointerFocus.isNull(); }

    /// Shows the cursor the widget under the pointer asks for now (a widget there changed its
    /// cursor, or appeared or went, with the pointer at rest).
    void followCursorShape();

    wl_seat* seat() const { return m_seat; }
    /// The serial of the latest input event (key, button, keyboard enter) our surfaces had,
    /// what requests that need a user's action (a selection) show.
    quint32 lastSerial() const { return m_lastSerial; }
    /// The serial of the latest pointer button press on our surfaces (a drag begins there).
    quint32 pressSerial() const { return m_pressSerial; }
    /// Forgets the buttons held down over our surfaces and returns them: a drag took the
    /// pointer, and their release goes to the drag.
    Qt::MouseButtons takeButtons() { return std::exchange(m_buttons, Qt::NoButton); }
    /// Sends `window` the release of `buttons` where the pointer last was over our surfaces.
    void releaseButtons(QWindow* window, Qt::MouseButtons buttons) const;

    /// Qt's key for a keysym, with the text it types (for keys that type nothing, empty).
    static int qtKey(quint32 keysym, const QString& text);

    /// The serial of the last button or key press on one of our surfaces, which a popup's grab
    /// must name; 0 before any.
    quint32 lastPressSerial() const { return m_lastPressSerial; }

private:
    void capabilities(quint32 caps);
    // pointer
    void pointerEnter(quint32 serial, WidgetSurface* surface, QPointF local);
    void pointerLeave();
    void pointerMotion(quint32 time, QPointF local);
    void pointerButton(quint32 time, quint32 button, bool pressed);
    void pointerAxis(quint32 time, quint32 axis, double value);
    /// The global position of the focused surface's corner that event positions count from.
    QPoint origin() const;
    // keyboard
    void keymap(int fd, quint32 size);
    void keyboardEnter(WidgetSurface* surface);
    void keyboardLeave();
    void key(quint32 time, quint32 key, bool pressed, bool repeat);
    void modifiers(quint32 depressed, quint32 latched, quint32 locked, quint32 group);
    Qt::KeyboardModifiers qtModifiers() const;

    wl_seat* m_seat = nullptr;
    quint32 m_lastSerial = 0;
    quint32 m_pressSerial = 0;
    quint32 m_lastPressSerial = 0;
    wl_pointer* m_pointer = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    xkb_context* m_xkb = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;

    PointerCursor m_cursor;
    QPointer<WidgetSurface> m_pointerFocus;
    QPointer<WidgetSurface> m_keyboardFocus;
    QPointF m_local;
    QPointF m_global;
    Qt::MouseButtons m_buttons;
    QPoint m_pressOrigin;
    int m_discrete[2] = {0, 0};
    // Double clicks are made here: Qt makes them only from its own input.
    Qt::MouseButton m_lastButton = Qt::NoButton;
    quint32 m_lastPressTime = 0;
    QPointF m_lastPressPosition;

    QTimer m_repeat;
    quint32 m_repeatKey = 0;
    quint32 m_repeatTime = 0;
    int m_repeatRate = 25;
    int m_repeatDelay = 600;
};
