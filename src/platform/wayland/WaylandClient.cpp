/*
 * Keeps one connection to the compositor and runs it inside Qt's event loop. The registry
 * announces the compositor's interfaces to global, which binds those it knows, and two roundtrips
 * in the constructor let this settle before the client is used. Afterwards the socket's notifier
 * drives readEvents, while aboutToBlock handles events already queued; both end by sending the
 * requests made meanwhile. Outputs are put together from wl_output and xdg_output events, and
 * outputFor chooses among them by their logical rectangles.
 */
#include "WaylandClient.h"

#include "WaylandDataDevice.h"
#include "WaylandSeat.h"

// The generated header names an argument "namespace", a C++ keyword.
#define namespace name_space
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <utility>

// Connects at the first call and keeps the outcome, a failure too: when WAYLAND_DISPLAY is empty
// or the connection fails, later calls also return null, so callers must check. The application
// object has to exist by the first call, or the client gets no owner.
WaylandClient* WaylandClient::shared()
{
    static WaylandClient* client = []() -> WaylandClient* {
        if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return nullptr;
        wl_display* display = wl_display_connect(nullptr);
        if (!display)
            return nullptr;
        // Owned by the application object: gone before the event loop's objects are.
        auto* made = new WaylandClient(display);
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return client;
}

WaylandClient::WaylandClient(wl_display* display) : m_display(display)
{
    static const wl_registry_listener listener = {&WaylandClient::global,
                                                  &WaylandClient::globalRemove};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &listener, this);
    // The globals, then what binding them sent (output positions, the seat's devices).
    wl_display_roundtrip(m_display);
    wl_display_roundtrip(m_display);

    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WaylandClient::readEvents);
    // Events another read queued (a roundtrip) and requests made since are handled before the
    // loop sleeps.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            // Handles only what is already in the queue and does not read the socket, so it cannot
            // block.
            wl_display_dispatch_pending(m_display);
            flush();
        });
}

// Objects go before what they were made from: the data device, built with the seat, before the
// seat, each xdg_output before its wl_output, and all proxies before the connection.
WaylandClient::~WaylandClient()
{
    m_dataDevice.reset();
    if (m_dataDeviceManager)
        wl_data_device_manager_destroy(m_dataDeviceManager);
    m_seat.reset();
    for (Output& output : m_outputs) {
        if (output.xdgOutput)
            zxdg_output_v1_destroy(output.xdgOutput);
        wl_output_destroy(output.output);
    }
    if (m_xdgOutputManager)
        zxdg_output_manager_v1_destroy(m_xdgOutputManager);
    if (m_layerShell)
        zwlr_layer_shell_v1_destroy(m_layerShell);
    if (m_wmBase)
        xdg_wm_base_destroy(m_wmBase);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_compositor)
        wl_compositor_destroy(m_compositor);
    wl_registry_destroy(m_registry);
    // Sends the destroy requests above, which are only buffered until now.
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
}

// Dispatches what has arrived, then sends the replies. After a lost connection the notifier stays
// off, because a socket at its end counts as readable and would wake the loop again and again.
void WaylandClient::readEvents()
{
    // The socket is readable, so reading does not block.
    if (wl_display_dispatch(m_display) < 0) {
        // The compositor went away: nothing more comes on this connection.
        m_notifier->setEnabled(false);
        return;
    }
    // What the events asked for (a new device's pointer, a cursor, an ack) goes out now, not
    // when the loop next sleeps: a loop that is kept busy (a modal wait, a test's polling)
    // may not sleep for long.
    flush();
}

// libwayland buffers requests, so a caller that wants the compositor to act soon calls this after
// making them.
void WaylandClient::flush()
{
    wl_display_flush(m_display);
}

// Runs for each global announced, at the start and also later, as when a monitor is plugged in. An
// interface that is absent or too old leaves its member null, which users of the client have to
// check.
void WaylandClient::global(void* data, wl_registry* registry, quint32 name, const char* interface,
                           quint32 version)
{
    auto* self = static_cast<WaylandClient*>(data);
    // Takes the lower of the two versions. Asking for more than was announced is a protocol error,
    // and `highest` keeps out events of versions this code does not expect: wl_output announced at
    // 4 is bound at 2, announced at 1 it is bound at 1.
    const auto bind = [&](const wl_interface* type, quint32 highest) {
        return wl_registry_bind(registry, name, type, std::min(version, highest));
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        // Version 4 brings damage in buffer coordinates.
        if (version >= 4)
            self->m_compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        self->m_shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        // On-demand keyboard interactivity came with version 4.
        if (version >= 4)
            self->m_layerShell =
                static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        // A client that leaves pings unanswered may be treated as hung by the compositor.
        static const xdg_wm_base_listener listener = {
            .ping = [](void*, xdg_wm_base* base,
                       uint32_t serial) { xdg_wm_base_pong(base, serial); },
        };
        self->m_wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
        xdg_wm_base_add_listener(self->m_wmBase, &listener, nullptr);
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        self->m_xdgOutputManager =
            static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 3));
        // Outputs announced before this manager get their xdg_output now; those announced later
        // get it in addOutput.
        for (Output& output : self->m_outputs)
            self->watchOutput(output);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        self->addOutput(name, static_cast<wl_output*>(bind(&wl_output_interface, 2)));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        // The first seat announced is the one used; further ones are not bound.
        if (!self->m_seat)
            self->m_seat =
                std::make_unique<WaylandSeat>(static_cast<wl_seat*>(bind(&wl_seat_interface, 5)));
        self->makeDataDevice();
    } else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
        // Version 3 brings drag actions and the drop's finish.
        if (version >= 3 && !self->m_dataDeviceManager && !self->m_dataDevice) {
            // The condition tests m_dataDevice as well because makeDataDevice sets the manager
            // member back to null once it has passed the manager on.
            self->m_dataDeviceManager =
                static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
            self->makeDataDevice();
        }
    }
}

// Seat and manager may be announced in either order, so global calls this after each and the call
// that finds both makes the device. The exchange hands the manager over and clears the member, so
// the destructor here does not destroy it as well.
void WaylandClient::makeDataDevice()
{
    if (!m_seat || !m_dataDeviceManager || m_dataDevice)
        return;
    m_dataDevice = std::make_unique<WaylandDataDevice>(
        *this, std::exchange(m_dataDeviceManager, nullptr), *m_seat);
}

// Acts on outputs alone; the removal of other globals is passed over. The signal comes after the
// entry is gone, so receivers already see the shorter list.
void WaylandClient::globalRemove(void* data, wl_registry*, quint32 name)
{
    auto* self = static_cast<WaylandClient*>(data);
    for (qsizetype i = 0; i < self->m_outputs.size(); ++i) {
        Output& output = self->m_outputs[i];
        if (output.name != name)
            continue;
        if (output.xdgOutput)
            zxdg_output_v1_destroy(output.xdgOutput);
        wl_output_destroy(output.output);
        // `output` refers into the list and must not be used after this.
        self->m_outputs.removeAt(i);
        Q_EMIT self->outputsChanged();
        return;
    }
}

// Entries can move in memory when m_outputs grows or shrinks, so the listeners carry the client
// and find their entry here by its proxy. The result holds only until the list next changes, and
// is null for an output no longer listed.
WaylandClient::Output* WaylandClient::outputByProxy(const void* proxy)
{
    for (Output& output : m_outputs) {
        if (static_cast<const void*>(output.output) == proxy ||
            static_cast<const void*>(output.xdgOutput) == proxy)
            return &output;
    }
    return nullptr;
}

void WaylandClient::addOutput(quint32 name, wl_output* proxy)
{
    // Scale, position and size are stored as they arrive, but outputsChanged waits for `done`,
    // which ends a group of changes, so that receivers do not act on half of one.
    static const wl_output_listener listener = {
        .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                       const char*, int32_t) {},
        .mode = [](void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {},
        .done = [](void* data,
                   wl_output*) { Q_EMIT static_cast<WaylandClient*>(data)->outputsChanged(); },
        .scale =
            [](void* data, wl_output* output, int32_t factor) {
                auto* self = static_cast<WaylandClient*>(data);
                if (Output* known = self->outputByProxy(output))
                    known->scale = std::max(1, factor);
            },
        .name = [](void*, wl_output*, const char*) {},
        .description = [](void*, wl_output*, const char*) {},
    };
    Output output;
    output.name = name;
    output.output = proxy;
    // Listed before its events can be dispatched, or outputByProxy would not find it. watchOutput
    // then has to get the listed entry, not this local copy, since it stores the xdg_output there.
    m_outputs.append(output);
    wl_output_add_listener(proxy, &listener, this);
    watchOutput(m_outputs.last());
}

void WaylandClient::watchOutput(Output& output)
{
    static const zxdg_output_v1_listener listener = {
        .logical_position =
            [](void* data, zxdg_output_v1* xdg, int32_t x, int32_t y) {
                auto* self = static_cast<WaylandClient*>(data);
                if (Output* known = self->outputByProxy(xdg))
                    known->logical.moveTopLeft(QPoint(x, y));
            },
        .logical_size =
            [](void* data, zxdg_output_v1* xdg, int32_t width, int32_t height) {
                auto* self = static_cast<WaylandClient*>(data);
                if (Output* known = self->outputByProxy(xdg))
                    known->logical.setSize(QSize(width, height));
            },
        // Version 3 and later end a change with wl_output.done.
        .done = [](void*, zxdg_output_v1*) {},
        .name = [](void*, zxdg_output_v1*, const char*) {},
        .description = [](void*, zxdg_output_v1*, const char*) {},
    };
    // Called from both addOutput and global; whichever comes when the manager and the output are
    // both known does the work, and a second call changes nothing.
    if (!m_xdgOutputManager || output.xdgOutput)
        return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(m_xdgOutputManager, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &listener, this);
}

// Picks the output with the largest overlap, the first one on a tie. With outputs 1920 wide side
// by side, a rectangle 400 by 100 at x 1800 shares 120 by 100 with the left and 280 by 100 with
// the right, so the right one wins. The pointer is good until the list of outputs changes.
const WaylandClient::Output* WaylandClient::outputFor(const QRect& rect) const
{
    const Output* best = nullptr;
    // Below zero, so that a rectangle outside all outputs still gets the first one; null comes
    // back only when there are none.
    qint64 bestArea = -1;
    for (const Output& output : m_outputs) {
        const QRect common = output.logical.intersected(rect);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = &output;
            bestArea = area;
        }
    }
    return best;
}
