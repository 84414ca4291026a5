#include "X11HotKeyGrabber.h"

#include "X11Desktop.h"
#include "XcbReply.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

template <typename T>
using Reply = XcbReply<T>;

// Keysyms from X11/keysymdef.h.
constexpr quint32 keysymAltL = 0xffe9, keysymAltR = 0xffea;
constexpr quint32 keysymSuperL = 0xffeb, keysymSuperR = 0xffec;
constexpr quint32 keysymMetaL = 0xffe7, keysymMetaR = 0xffe8;
constexpr quint32 keysymNumLock = 0xff7f, keysymScrollLock = 0xff14;

constexpr quint16 modifierBits = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL |
                                 XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 |
                                 XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

using X11Desktop::connection;

xcb_window_t rootWindow(xcb_connection_t* c)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : XCB_NONE;
}

/// Every subset of the given lock masks, the empty one first.
QList<quint16> subsets(const QList<quint16>& masks)
{
    QList<quint16> out{0};
    for (quint16 mask : masks) {
        if (mask == 0)
            continue;
        const qsizetype n = out.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (!out.contains(quint16(out[i] | mask)))
                out.append(quint16(out[i] | mask));
        }
    }
    return out;
}

} // namespace

X11HotKeyGrabber::X11HotKeyGrabber(QObject* parent) : HotKeyGrabber(parent)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKeyGrabber::~X11HotKeyGrabber()
{
    for (quint32 id : m_grabs.keys())
        ungrab(id);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11HotKeyGrabber::ensureKeyboardFacts()
{
    if (m_factsKnown)
        return true;
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    m_keycodeOfKeysym.clear();
    m_altMask = m_metaMask = m_numLockMask = m_scrollLockMask = 0;
    if (!m_xkbFirstEvent) {
        // Toolkits that use the keyboard extension hear of a new layout only through its events,
        // not the core MappingNotify.
        static constexpr char name[] = "XKEYBOARD";
        Reply<xcb_query_extension_reply_t> xkb(xcb_query_extension_reply(
            c, xcb_query_extension(c, sizeof(name) - 1, name), nullptr));
        if (xkb && xkb->present)
            m_xkbFirstEvent = xkb->first_event;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), quint8(count)), nullptr));
    if (!map)
        return false;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int perCode = map->keysyms_per_keycode;
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < perCode; ++j) {
            const quint32 sym = syms[i * perCode + j];
            if (sym != 0 && !m_keycodeOfKeysym.contains(sym))
                m_keycodeOfKeysym.insert(sym, quint8(first + i));
        }
    }

    Reply<xcb_get_modifier_mapping_reply_t> mods(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (mods) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods.get());
        const int perModifier = mods->keycodes_per_modifier;
        auto maskOf = [&](std::initializer_list<quint32> keysyms) -> quint16 {
            for (quint32 sym : keysyms) {
                const quint8 code = m_keycodeOfKeysym.value(sym);
                if (code == 0)
                    continue;
                // Indexes 3 to 7 are Mod1 to Mod5; Shift, Lock and Control are fixed.
                for (int m = 3; m < 8; ++m) {
                    for (int k = 0; k < perModifier; ++k) {
                        if (codes[m * perModifier + k] == code)
                            return quint16(1u << m);
                    }
                }
            }
            return 0;
        };
        m_altMask = maskOf({keysymAltL, keysymAltR});
        m_metaMask = maskOf({keysymSuperL, keysymSuperR, keysymMetaL, keysymMetaR});
        m_numLockMask = maskOf({keysymNumLock});
        m_scrollLockMask = maskOf({keysymScrollLock});
    }
    // The usual assignments, where the server names no key for them.
    if (!m_altMask)
        m_altMask = XCB_MOD_MASK_1;
    if (!m_metaMask)
        m_metaMask = XCB_MOD_MASK_4;
    m_factsKnown = true;
    return true;
}

bool X11HotKeyGrabber::grab(quint32 id, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    ungrab(id);
    if (key < Qt::Key_A || key > Qt::Key_Z || !ensureKeyboardFacts())
        return false;
    xcb_connection_t* c = connection();
    const xcb_window_t root = rootWindow(c);
    const quint8 keycode = m_keycodeOfKeysym.value(quint32('a' + (key - Qt::Key_A)));
    if (!c || root == XCB_NONE || keycode == 0)
        return false;

    Grab grab;
    grab.key = key;
    grab.requested = modifiers;
    grab.keycode = keycode;
    if (modifiers & Qt::ShiftModifier)
        grab.modifiers |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        grab.modifiers |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        grab.modifiers |= m_altMask;
    if (modifiers & Qt::MetaModifier)
        grab.modifiers |= m_metaMask;

    for (quint16 locks : subsets({quint16(XCB_MOD_MASK_LOCK), m_numLockMask, m_scrollLockMask})) {
        // Keyboard mode asynchronous, pointer too: the grab never freezes anything. Events go
        // to the root window (owner events off), even while one of our windows has the focus.
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(c, 0, root, quint16(grab.modifiers | locks), keycode,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
        if (error) {
            if (locks == 0) {
                // Another program holds the combination itself.
                m_grabs.insert(id, grab);
                ungrab(id);
                return false;
            }
            continue;
        }
        grab.lockVariants.append(locks);
    }
    m_grabs.insert(id, grab);
    return true;
}

void X11HotKeyGrabber::ungrab(quint32 id)
{
    const auto it = m_grabs.constFind(id);
    if (it == m_grabs.constEnd())
        return;
    const Grab grab = *it;
    m_grabs.erase(it);
    m_repeats.clear();
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_window_t root = rootWindow(c);
    for (quint16 locks : grab.lockVariants)
        xcb_ungrab_key(c, grab.keycode, root, quint16(grab.modifiers | locks));
    xcb_flush(c);
}

bool X11HotKeyGrabber::isMappingChange(const quint8* event) const
{
    const quint8 type = event[0] & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        const quint8 request = reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request;
        return request == XCB_MAPPING_KEYBOARD || request == XCB_MAPPING_MODIFIER;
    }
    // The keyboard extension's events share one type; the second byte tells which. A new
    // keyboard (another layout loaded) is 0, a changed map 1.
    return m_xkbFirstEvent != 0 && type == m_xkbFirstEvent && event[1] <= 1;
}

void X11HotKeyGrabber::mappingChanged()
{
    m_factsKnown = false;
    if (m_regrabPending)
        return;
    // One layout switch sends several events: take the keys again once, after all of them.
    m_regrabPending = true;
    QTimer::singleShot(0, this, [this] {
        m_regrabPending = false;
        regrabAll();
    });
}

void X11HotKeyGrabber::regrabAll()
{
    const QMap<quint32, Grab> held = m_grabs;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        // grab() lets go of the old key first; a letter the new layout lacks is simply dropped.
        grab(it.key(), it->key, it->requested);
    }
}

bool X11HotKeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || m_grabs.isEmpty())
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if (isMappingChange(static_cast<const quint8*>(message))) {
        mappingChanged();
        return false; // the toolkit follows the new mapping too
    }
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    const quint16 locks = quint16(XCB_MOD_MASK_LOCK | m_numLockMask | m_scrollLockMask);
    const quint16 state = quint16(key->state & modifierBits & ~locks);
    bool grabbedKey = false;
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        if (it->keycode != key->detail)
            continue;
        grabbedKey = true;
        if (it->modifiers == state) {
            if (type == XCB_KEY_PRESS) {
                if (m_repeats.press(key->detail, key->time))
                    Q_EMIT pressed(it.key());
            } else {
                m_repeats.release(key->detail, key->time);
            }
            return true; // ours: no window of this program should see it as typing
        }
    }
    // A release after the modifiers were let go still ends the press.
    if (grabbedKey && type == XCB_KEY_RELEASE)
        m_repeats.release(key->detail, key->time);
    return false;
}
