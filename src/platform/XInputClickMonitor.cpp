#include "XInputClickMonitor.h"

#include "ScreenCoordinates.h"
#include "X11Desktop.h"
#include "X11WindowStack.h"

#include <QGuiApplication>
#include <QSet>
#include <QStyleHints>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <memory>

namespace {
/// The top-level windows (frames included) that hold this program's shown windows.
QSet<quint32> ownTopLevels(X11WindowStack& stack)
{
    QSet<quint32> out;
    for (const QWindow* w : QGuiApplication::topLevelWindows()) {
        if (w->isVisible() && w->handle())
            out.insert(stack.topLevelOf(quint32(w->winId())));
    }
    out.remove(0);
    return out;
}
} // namespace

XInputClickMonitor::XInputClickMonitor(QObject* parent)
    : GlobalClickMonitor(parent),
      m_counter(qGuiApp ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 400,
                qGuiApp ? QGuiApplication::styleHints()->mouseDoubleClickDistance() : 5)
{
}

XInputClickMonitor::~XInputClickMonitor() { stop(); }

bool XInputClickMonitor::start()
{
    if (m_running)
        return true;
    xcb_connection_t* c = X11Desktop::connection();
    if (!c || !X11WindowStack::instance())
        return false;
    // Qt has already agreed an XInput 2 version on its connection; asking again for another
    // would be an error, so the extension being there is enough.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_input_id);
    if (!ext || !ext->present)
        return false;
    m_opcode = ext->major_opcode;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    qGuiApp->installNativeEventFilter(this);
    select(true);
    m_running = true;
    return true;
}

void XInputClickMonitor::stop()
{
    if (!m_running)
        return;
    m_running = false;
    select(false);
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

void XInputClickMonitor::select(bool on)
{
    xcb_connection_t* c = X11Desktop::connection();
    if (!c)
        return;
    // For all master devices: Qt selects its own root events for all devices, which is a
    // separate mask the server keeps apart from this one.
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, on ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0u};
    xcb_input_xi_select_events(c, m_root, 1, &mask.head);
    xcb_flush(c);
}

bool XInputClickMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!m_running || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != m_opcode || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
        return false;
    const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
    if (raw->detail == 1)
        pressed(raw->time);
    return true; // selected by this monitor alone; nothing else in the program reads it
}

void XInputClickMonitor::pressed(quint32 time)
{
    xcb_connection_t* c = X11Desktop::connection();
    X11WindowStack* stack = X11WindowStack::instance();
    if (!c || !stack)
        return;
    // Raw events carry no position; like any global monitor this takes the pointer where it is
    // now, a moment after the press.
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, m_root), nullptr), &std::free);
    if (!pointer)
        return;
    const QPoint native(pointer->root_x, pointer->root_y);
    const QList<ScreenCoordinates::ScreenScale> screens = ScreenCoordinates::screenScales();
    const QPointF at = ScreenCoordinates::fromNative(QPointF(native), screens);
    const int count = m_counter.press(time, at);
    // The server names the top-level window that takes the press, input shapes considered:
    // presses on this program's own windows are its own business.
    if (pointer->child != XCB_NONE && ownTopLevels(*stack).contains(pointer->child))
        return;
    const double height = ScreenCoordinates::firstScreenHeight().value_or(0);
    Q_EMIT leftMouseDown(count, QPointF(at.x(), height - at.y()));
}
