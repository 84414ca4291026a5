#include "XInputClickMonitor.h"

#include "ScreenCoordinates.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>

namespace {
/// A window of this program that takes the press at `at` (Qt coordinates).
bool ownWindowAt(QPoint at)
{
    const auto windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [at](const QWindow* w) {
        return w->isVisible() && !(w->flags() & Qt::WindowTransparentForInput)
            && w->frameGeometry().contains(at);
    });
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
    if (m_connection)
        return true;
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_input_id);
    xcb_input_xi_query_version_reply_t* version = ext && ext->present
        ? xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 0), nullptr)
        : nullptr;
    const bool usable = version && version->major_version >= 2;
    std::free(version);
    if (!usable) {
        xcb_disconnect(c);
        return false;
    }
    m_opcode = ext->major_opcode;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(c, m_root, 1, &mask.head);
    xcb_flush(c);
    m_connection = c;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c),
                                                   QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &XInputClickMonitor::readEvents);
    return true;
}

void XInputClickMonitor::stop()
{
    m_notifier.reset();
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
}

void XInputClickMonitor::readEvents()
{
    while (m_connection) {
        xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
        if (!event)
            break;
        const bool press = (event->response_type & 0x7f) == XCB_GE_GENERIC
            && reinterpret_cast<xcb_ge_generic_event_t*>(event)->extension == m_opcode
            && reinterpret_cast<xcb_ge_generic_event_t*>(event)->event_type
                == XCB_INPUT_RAW_BUTTON_PRESS;
        if (press) {
            auto* raw = reinterpret_cast<xcb_input_raw_button_press_event_t*>(event);
            if (raw->detail == 1) {
                xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(
                    m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
                // Raw events carry no position; like any global monitor this takes the pointer
                // where it is now, a moment after the press.
                if (pointer) {
                    const QPoint at(pointer->root_x, pointer->root_y);
                    std::free(pointer);
                    const int count = m_counter.press(raw->time, at);
                    // Presses on this program's windows are its own business.
                    if (!ownWindowAt(at)) {
                        const double height = ScreenCoordinates::firstScreenHeight().value_or(0);
                        Q_EMIT leftMouseDown(count, QPointF(at.x(), height - at.y()));
                    }
                }
            }
        }
        std::free(event);
    }
    if (m_connection && xcb_connection_has_error(m_connection))
        stop();
}
