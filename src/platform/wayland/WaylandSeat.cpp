/*
 * Turns the input events of a Wayland seat into Qt events sent to the widget windows behind our
 * surfaces. The capabilities event creates or drops the pointer and keyboard objects, whose
 * listeners unpack events and call the matching methods. Enter events set the focus that later
 * motion, button, axis and key events go to; with no window behind that focus, such an event is
 * not delivered. Keys also need the xkb state, which exists once a keymap was read and is kept
 * current by modifiers(); pointer events take their modifiers from it too. Double clicks and key
 * repeat are worked out here.
 */
#include "WaylandSeat.h"

#include "WidgetSurface.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cmath>
#include <utility>

namespace {

// Null when there is no surface, when its widget is gone, or when the widget has no window handle
// yet. Callers take null as "nobody to deliver to".
QWindow* windowOf(WidgetSurface* surface)
{
    QWidget* widget = surface ? surface->widget() : nullptr;
    return widget ? widget->windowHandle() : nullptr;
}

QPointF toPoint(wl_fixed_t x, wl_fixed_t y)
{
    return QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
}

// Maps evdev button codes; a code without an entry becomes NoButton, which pointerButton() drops
// before it touches any state.
Qt::MouseButton qtButton(quint32 button)
{
    switch (button) {
    case BTN_LEFT:
        return Qt::LeftButton;
    case BTN_RIGHT:
        return Qt::RightButton;
    case BTN_MIDDLE:
        return Qt::MiddleButton;
    case BTN_SIDE:
        return Qt::BackButton;
    case BTN_EXTRA:
        return Qt::ForwardButton;
    default:
        return Qt::NoButton;
    }
}

} // namespace

WaylandSeat::WaylandSeat(wl_seat* seat) : m_seat(seat)
{
    m_xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // libwayland keeps the pointer to a listener rather than a copy, so the listeners here are
    // static. Their lambdas capture nothing, which lets them become C function pointers; the
    // object comes back through `data`.
    static const wl_seat_listener listener = {
        .capabilities = [](void* data, wl_seat*,
                           uint32_t caps) { static_cast<WaylandSeat*>(data)->capabilities(caps); },
        .name = [](void*, wl_seat*, const char*) {},
    };
    wl_seat_add_listener(m_seat, &listener, this);
    QObject::connect(&m_repeat, &QTimer::timeout, [this] {
        // The first timeout comes after the repeat delay, and from then on the interval is the
        // rate's: 25 keys a second give 1000 / 25 = 40 ms. The check also avoids dividing by a
        // rate of 0.
        m_repeat.setInterval(m_repeatRate > 0 ? 1000 / m_repeatRate : 40);
        key(m_repeatTime, m_repeatKey, true, true);
    });
}

WaylandSeat::~WaylandSeat()
{
    // Either device may be absent, so both are checked. The xkb unref functions accept null, which
    // covers a seat that never got a keymap.
    if (m_pointer)
        wl_pointer_release(m_pointer);
    if (m_keyboard)
        wl_keyboard_release(m_keyboard);
    wl_seat_release(m_seat);
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_xkb);
}

// The compositor sends the whole set again at each change, so the set is compared with the objects
// already held: only a device that came or went leads to any action.
void WaylandSeat::capabilities(quint32 caps)
{
    static const wl_pointer_listener pointerListener = {
        .enter =
            [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
               wl_fixed_t y) {
                static_cast<WaylandSeat*>(data)->pointerEnter(
                    serial, WidgetSurface::fromSurface(surface), toPoint(x, y));
            },
        .leave = [](void* data, wl_pointer*, uint32_t,
                    wl_surface*) { static_cast<WaylandSeat*>(data)->pointerLeave(); },
        .motion =
            [](void* data, wl_pointer*, uint32_t time, wl_fixed_t x, wl_fixed_t y) {
                static_cast<WaylandSeat*>(data)->pointerMotion(time, toPoint(x, y));
            },
        .button =
            [](void* data, wl_pointer*, uint32_t serial, uint32_t time, uint32_t button,
               uint32_t state) {
                auto* self = static_cast<WaylandSeat*>(data);
                // Serials are stored before the event is delivered, so a widget that starts a drag
                // or opens a popup from its handler finds the serial of this very press. A release
                // moves only m_lastSerial.
                self->m_lastSerial = serial;
                if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
                    self->m_pressSerial = serial;
                    self->m_lastPressSerial = serial;
                }
                self->pointerButton(time, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
            },
        .axis =
            [](void* data, wl_pointer*, uint32_t time, uint32_t axis, wl_fixed_t value) {
                static_cast<WaylandSeat*>(data)->pointerAxis(time, axis, wl_fixed_to_double(value));
            },
        .frame = [](void*, wl_pointer*) {},
        .axis_source = [](void*, wl_pointer*, uint32_t) {},
        .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
        .axis_discrete =
            [](void* data, wl_pointer*, uint32_t axis, int32_t discrete) {
                // The discrete count comes ahead of the axis event it belongs to, so it waits here
                // for pointerAxis(). The check keeps the index inside the two-element array.
                if (axis <= 1)
                    static_cast<WaylandSeat*>(data)->m_discrete[axis] = discrete;
            },
        .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
    };
    static const wl_keyboard_listener keyboardListener = {
        .keymap =
            [](void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
                if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
                    static_cast<WaylandSeat*>(data)->keymap(fd, size);
                // The descriptor belongs to the receiver, so it is closed for an unknown format as
                // well. keymap() is done with it by then.
                close(fd);
            },
        .enter =
            [](void* data, wl_keyboard*, uint32_t serial, wl_surface* surface, wl_array*) {
                static_cast<WaylandSeat*>(data)->m_lastSerial = serial;
                static_cast<WaylandSeat*>(data)->keyboardEnter(WidgetSurface::fromSurface(surface));
            },
        .leave = [](void* data, wl_keyboard*, uint32_t,
                    wl_surface*) { static_cast<WaylandSeat*>(data)->keyboardLeave(); },
        .key =
            [](void* data, wl_keyboard*, uint32_t serial, uint32_t time, uint32_t key,
               uint32_t state) {
                static_cast<WaylandSeat*>(data)->m_lastSerial = serial;
                if (state == WL_KEYBOARD_KEY_STATE_PRESSED)
                    static_cast<WaylandSeat*>(data)->m_lastPressSerial = serial;
                static_cast<WaylandSeat*>(data)->key(time, key,
                                                     state == WL_KEYBOARD_KEY_STATE_PRESSED, false);
            },
        .modifiers =
            [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
               uint32_t locked, uint32_t group) {
                static_cast<WaylandSeat*>(data)->modifiers(depressed, latched, locked, group);
            },
        .repeat_info =
            [](void* data, wl_keyboard*, int32_t rate, int32_t delay) {
                auto* self = static_cast<WaylandSeat*>(data);
                self->m_repeatRate = rate;
                self->m_repeatDelay = delay;
            },
    };
    const bool pointer = caps & WL_SEAT_CAPABILITY_POINTER;
    if (pointer && !m_pointer) {
        m_pointer = wl_seat_get_pointer(m_seat);
        wl_pointer_add_listener(m_pointer, &pointerListener, this);
    } else if (!pointer && m_pointer) {
        wl_pointer_release(m_pointer);
        // Null makes a returning pointer count as new, so that it is requested and listened to
        // again.
        m_pointer = nullptr;
    }
    const bool keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
    if (keyboard && !m_keyboard) {
        m_keyboard = wl_seat_get_keyboard(m_seat);
        wl_keyboard_add_listener(m_keyboard, &keyboardListener, this);
    } else if (!keyboard && m_keyboard) {
        wl_keyboard_release(m_keyboard);
        m_keyboard = nullptr;
    }
}

void WaylandSeat::pointerEnter(quint32 serial, WidgetSurface* surface, QPointF local)
{
    // The surface can be null when it was destroyed while the event was on its way. The focus is
    // then cleared rather than left on the previous surface.
    m_pointerFocus = surface;
    m_local = local;
    if (!surface)
        return;
    m_global = surface->placedOrigin() + local;
    if (QWindow* window = windowOf(surface)) {
        QEnterEvent event(local, local, m_global);
        QCoreApplication::sendEvent(window, &event);
    }
    // The compositor forgets the cursor at every enter.
    if (m_pointer)
        m_cursor.entered(m_pointer, serial, surface->scale(),
                         PointerCursor::shapeAt(surface->widget(), local.toPoint()));
}

void WaylandSeat::followCursorShape()
{
    if (!m_pointerFocus)
        return;
    // While a button is down the widget that took the press keeps its cursor, as under Qt's
    // own mouse grab; only an override (a drag's closed hand) changes it then.
    if (m_buttons && !QGuiApplication::overrideCursor())
        return;
    m_cursor.show(PointerCursor::shapeAt(m_pointerFocus->widget(), m_local.toPoint()));
}

void WaylandSeat::pointerLeave()
{
    m_cursor.left();
    // Leave is sent while the focus is still set, since the window is found through it. m_global
    // stays, so pointerPosition() and releaseButtons() go on using the last place seen.
    if (QWindow* window = windowOf(m_pointerFocus)) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(window, &event);
    }
    m_pointerFocus = nullptr;
}

// With no button down, m_pointerFocus must be set, as it is dereferenced. Example: a press at
// local (10, 10) on a surface at (100, 50) is global (110, 60). If the surface then follows a drag
// to (130, 50) and the pointer moves 30 to the right, local is (40, 10), and the press origin
// gives (140, 60); the current origin would count the move twice, giving (170, 60).
QPoint WaylandSeat::origin() const
{
    // While a button is down, sway 1.7 gives positions relative to where the surface was at
    // the press (its implicit grab keeps that reference even as the surface moves).
    return m_buttons ? m_pressOrigin : m_pointerFocus->placedOrigin();
}

void WaylandSeat::pointerMotion(quint32 time, QPointF local)
{
    m_local = local;
    QWindow* window = windowOf(m_pointerFocus);
    if (!window)
        return;
    m_global = origin() + local;
    // A move has no button that caused it, hence NoButton; the buttons held go in the next
    // argument.
    QMouseEvent event(QEvent::MouseMove, local, local, m_global, Qt::NoButton, m_buttons,
                      qtModifiers());
    event.setTimestamp(time);
    QCoreApplication::sendEvent(window, &event);
    followCursorShape();
}

void WaylandSeat::pointerButton(quint32 time, quint32 code, bool pressed)
{
    const Qt::MouseButton button = qtButton(code);
    QWindow* window = windowOf(m_pointerFocus);
    if (button == Qt::NoButton || !window)
        return;
    // Only the first button of a chord fixes the origin, and the test needs m_buttons as it was
    // before this press, so it comes ahead of setFlag().
    if (pressed && !m_buttons)
        m_pressOrigin = m_pointerFocus->placedOrigin();
    // Updated before the event is built: Qt expects a press to list its own button among those
    // held, and a release to leave it out.
    m_buttons.setFlag(button, pressed);
    const QPointF local = m_local;
    QMouseEvent event(pressed ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local, local,
                      m_global, button, m_buttons, qtModifiers());
    event.setTimestamp(time);
    QCoreApplication::sendEvent(window, &event);
    // After the last release m_buttons is empty, so the cursor of the widget now under the pointer
    // takes over again.
    followCursorShape();
    if (!pressed)
        return;
    const auto* hints = QGuiApplication::styleHints();
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms. With an interval of 400, presses at 1000, 1300 and 1500 make one double
    // click, at 1300; that one stores NoButton, which the press at 1500 cannot match.
    const bool doubled =
        button == m_lastButton &&
        time - m_lastPressTime < quint32(hints->mouseDoubleClickInterval()) &&
        (m_global - m_lastPressPosition).manhattanLength() <= hints->mouseDoubleClickDistance();
    m_lastButton = doubled ? Qt::NoButton : button; // a third click starts anew
    m_lastPressTime = time;
    m_lastPressPosition = m_global;
    // The double click follows the ordinary press. That press's handler may have closed the window
    // or changed the focus, so the window is looked up again and compared before it is used.
    if (doubled && windowOf(m_pointerFocus) == window) {
        QMouseEvent twice(QEvent::MouseButtonDblClick, local, local, m_global, button, m_buttons,
                          qtModifiers());
        twice.setTimestamp(time);
        QCoreApplication::sendEvent(window, &twice);
    }
}

// Works on the set it is given, such as the one takeButtons() returned, and leaves m_buttons
// alone. Each release lists the buttons still to come: for left and right, the left release still
// shows right held, and the right release shows none.
void WaylandSeat::releaseButtons(QWindow* window, Qt::MouseButtons buttons) const
{
    if (!window)
        return;
    // The target window need not be the one under the pointer, so the local position is worked out
    // from the global one.
    const QPointF local = window->mapFromGlobal(m_global);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (!(buttons & button))
            continue;
        buttons &= ~button;
        QMouseEvent event(QEvent::MouseButtonRelease, local, local, m_global, button, buttons,
                          qtModifiers());
        QCoreApplication::sendEvent(window, &event);
    }
}

void WaylandSeat::pointerAxis(quint32 time, quint32 axis, double value)
{
    QWindow* window = windowOf(m_pointerFocus);
    if (!window || axis > 1)
        return;
    // One notch is 120 in Qt; compositors send steps of 15 (wheel) or 10 with a discrete count.
    const int steps = m_discrete[axis];
    // A count serves one axis event; kept longer, it would turn a later smooth scroll into a whole
    // notch.
    m_discrete[axis] = 0;
    // Wayland counts down and right as positive, Qt up and left, hence the minus. One discrete
    // step gives -120 whatever its value; without a count, 15 * 8 gives the same -120, and a
    // touchpad's 2.5 gives -20.
    const int angle = steps != 0 ? -steps * 120 : -int(std::lround(value * 8));
    const QPoint delta =
        axis == WL_POINTER_AXIS_VERTICAL_SCROLL ? QPoint(0, angle) : QPoint(angle, 0);
    QWheelEvent event(m_local, m_global, QPoint(), delta, m_buttons, qtModifiers(),
                      Qt::NoScrollPhase, false);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(window, &event);
}

void WaylandSeat::keymap(int fd, quint32 size)
{
    // The mapping is private because newer versions of wl_keyboard require it. The text is a
    // null-terminated string, as the parser needs.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text == MAP_FAILED)
        return;
    xkb_keymap* keymap =
        xkb_keymap_new_from_string(m_xkb, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    // A keymap that does not compile leaves the previous keymap and state in use.
    if (!keymap)
        return;
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    // A fresh state has no modifiers set; the next modifiers event fills them in.
    m_state = xkb_state_new(keymap);
}

void WaylandSeat::keyboardEnter(WidgetSurface* surface)
{
    m_keyboardFocus = surface;
    // A popup takes keys as Qt's active popup, over the window that opened it.
    QWidget* widget = surface ? surface->widget() : nullptr;
    if (widget && widget->windowType() != Qt::Popup)
        QApplication::setActiveWindow(widget);
}

void WaylandSeat::keyboardLeave()
{
    // Otherwise a key held while the focus goes would stay on the timer, as its release is not
    // delivered here.
    m_repeat.stop();
    QPointer<WidgetSurface> left = m_keyboardFocus;
    m_keyboardFocus = nullptr;
    if (!left)
        return;
    // A keyboard that went away (unplugged, a typing tool done) leaves first; the seat's focus
    // stays on the surface and the next keyboard enters it again, so the panel stays active.
    // The capabilities that say so come with the same read.
    QTimer::singleShot(0, left, [this, left] {
        QWidget* widget = left ? left->widget() : nullptr;
        // If the keyboard has meanwhile entered another of our windows, keyboardEnter() made that
        // one active, and the comparison keeps it from being cleared.
        if (m_keyboard && widget && QApplication::activeWindow() == widget)
            QApplication::setActiveWindow(nullptr);
    });
}

// Serves both the compositor's key events and the repeat timer, which passes the stored code and
// time with `repeat` set. Nothing is sent before a keymap has arrived.
void WaylandSeat::key(quint32 time, quint32 code, bool pressed, bool repeat)
{
    QWindow* window = windowOf(m_keyboardFocus);
    if (!m_state || !window)
        return;
    const xkb_keycode_t keycode = code + 8; // evdev codes to X keycodes
    // Symbol and text both follow the current modifiers: with Shift, the A key gives the symbol A
    // and the text "A". With Control the text becomes a control character while the symbol stays a
    // letter.
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(m_state, keycode);
    char utf8[64] = {};
    xkb_state_key_get_utf8(m_state, keycode, utf8, sizeof utf8);
    const QString text = QString::fromUtf8(utf8);
    QKeyEvent event(pressed ? QEvent::KeyPress : QEvent::KeyRelease, qtKey(sym, text),
                    qtModifiers(), keycode, sym, 0, text, repeat);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(window, &event);
    // A repeat must not reach the start below, or each one would wait the long initial delay
    // again.
    if (repeat)
        return;
    // One key repeats at a time, the latest pressed that the keymap lets repeat. Hold A, press B,
    // release A: the code is not m_repeatKey, so B goes on repeating.
    if (pressed && m_repeatRate > 0 && xkb_keymap_key_repeats(m_keymap, keycode)) {
        m_repeatKey = code;
        m_repeatTime = time;
        m_repeat.start(m_repeatDelay);
    } else if (!pressed && code == m_repeatKey) {
        m_repeat.stop();
    }
}

void WaylandSeat::modifiers(quint32 depressed, quint32 latched, quint32 locked, quint32 group)
{
    // The compositor has already resolved the layout, so the group goes in as the locked one and
    // the other two layouts are 0.
    if (m_state)
        xkb_state_update_mask(m_state, depressed, latched, locked, 0, 0, group);
}

Qt::KeyboardModifiers WaylandSeat::qtModifiers() const
{
    Qt::KeyboardModifiers mods;
    if (!m_state)
        return mods;
    const auto active = [this](const char* name) {
        // The result is negative when the keymap has no such modifier, so it is compared with 0
        // rather than used as a truth value.
        return xkb_state_mod_name_is_active(m_state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    mods.setFlag(Qt::ShiftModifier, active(XKB_MOD_NAME_SHIFT));
    mods.setFlag(Qt::ControlModifier, active(XKB_MOD_NAME_CTRL));
    mods.setFlag(Qt::AltModifier, active(XKB_MOD_NAME_ALT));
    mods.setFlag(Qt::MetaModifier, active(XKB_MOD_NAME_LOGO));
    return mods;
}

// Tries the table, then the function keys, then the symbol's own character, and last the typed
// text. The table must come first: Return or Escape would otherwise turn into control characters
// and end as Key_unknown.
int WaylandSeat::qtKey(quint32 keysym, const QString& text)
{
    struct Pair {
        quint32 sym;
        int key;
    };
    static constexpr Pair table[] = {
        {XKB_KEY_Escape, Qt::Key_Escape},
        {XKB_KEY_Tab, Qt::Key_Tab},
        {XKB_KEY_ISO_Left_Tab, Qt::Key_Backtab},
        {XKB_KEY_BackSpace, Qt::Key_Backspace},
        {XKB_KEY_Return, Qt::Key_Return},
        {XKB_KEY_KP_Enter, Qt::Key_Enter},
        {XKB_KEY_Insert, Qt::Key_Insert},
        {XKB_KEY_Delete, Qt::Key_Delete},
        {XKB_KEY_Pause, Qt::Key_Pause},
        {XKB_KEY_Print, Qt::Key_Print},
        {XKB_KEY_Home, Qt::Key_Home},
        {XKB_KEY_End, Qt::Key_End},
        {XKB_KEY_Left, Qt::Key_Left},
        {XKB_KEY_Up, Qt::Key_Up},
        {XKB_KEY_Right, Qt::Key_Right},
        {XKB_KEY_Down, Qt::Key_Down},
        {XKB_KEY_Page_Up, Qt::Key_PageUp},
        {XKB_KEY_Page_Down, Qt::Key_PageDown},
        {XKB_KEY_Shift_L, Qt::Key_Shift},
        {XKB_KEY_Shift_R, Qt::Key_Shift},
        {XKB_KEY_Control_L, Qt::Key_Control},
        {XKB_KEY_Control_R, Qt::Key_Control},
        {XKB_KEY_Alt_L, Qt::Key_Alt},
        {XKB_KEY_Alt_R, Qt::Key_Alt},
        {XKB_KEY_Super_L, Qt::Key_Meta},
        {XKB_KEY_Super_R, Qt::Key_Meta},
        {XKB_KEY_Caps_Lock, Qt::Key_CapsLock},
        {XKB_KEY_Num_Lock, Qt::Key_NumLock},
        {XKB_KEY_Menu, Qt::Key_Menu},
        {XKB_KEY_KP_Home, Qt::Key_Home},
        {XKB_KEY_KP_End, Qt::Key_End},
        {XKB_KEY_KP_Left, Qt::Key_Left},
        {XKB_KEY_KP_Right, Qt::Key_Right},
        {XKB_KEY_KP_Up, Qt::Key_Up},
        {XKB_KEY_KP_Down, Qt::Key_Down},
        {XKB_KEY_KP_Delete, Qt::Key_Delete},
    };
    for (const Pair& pair : table) {
        if (pair.sym == keysym)
            return pair.key;
    }
    // Both ranges run without gaps, so the offset carries over: F5 is 4 past F1 in each.
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F35)
        return Qt::Key_F1 + int(keysym - XKB_KEY_F1);
    // Keys that type a character are Qt's key of that character in upper case.
    const quint32 code = xkb_keysym_to_utf32(keysym);
    // A symbol without a character gives 0 and fails the test. The letter a, 0x61, becomes 0x41,
    // which is Qt::Key_A.
    if (code >= 0x20 && code != 0x7f)
        return int(QChar::toUpper(char32_t(code)));
    // Reached by symbols that have no printable character of their own though the key still types
    // something; the first UTF-16 unit decides.
    if (!text.isEmpty() && text.at(0).isPrint())
        return text.at(0).toUpper().unicode();
    return Qt::Key_unknown;
}
