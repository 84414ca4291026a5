/*
 * Carries clipboard contents and drags between Qt and the compositor's data device protocol.
 * Offers are recorded with their types as events announce them, then a selection or an incoming
 * drag reads them through pipes and goes on in a callback. Outgoing data is first snapshotted into
 * bytes, and readers are served from that copy. An incoming drag runs through enter, motion and
 * leave or drop, with endDrag clearing its state. An outgoing drag holds its caller in a nested
 * event loop until its source is finished or cancelled. One counter numbers the reads of both
 * kinds, so late answers are recognised.
 */
#include "WaylandDataDevice.h"

#include "DataTransfer.h"
#include "LayerSurface.h"
#include "PipeReader.h"
#include "PipeWriter.h"
#include "ShmBuffer.h"
#include "WaylandClient.h"
#include "WaylandSeat.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <fcntl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <utility>

namespace {
// Enough for any text or list of files; more is cut off rather than held.
constexpr qsizetype readLimit = 64 * 1024 * 1024;

// Only copy and move are carried over. Copy with link becomes copy alone, and link alone becomes
// 0, which `answer` treats as a refusal.
quint32 waylandActions(Qt::DropActions actions)
{
    quint32 out = 0;
    if (actions & Qt::CopyAction)
        out |= WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY;
    if (actions & Qt::MoveAction)
        out |= WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE;
    return out;
}

// Bits other than copy and move, such as the protocol's "ask", are dropped, so widgets are offered
// only what `waylandActions` can send back.
Qt::DropActions qtActions(quint32 actions)
{
    Qt::DropActions out;
    if (actions & WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY)
        out |= Qt::CopyAction;
    if (actions & WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE)
        out |= Qt::MoveAction;
    return out;
}

// Reduces a mask to one action. Move is tested first and wins if both bits are set; 0 gives
// IgnoreAction.
Qt::DropAction qtAction(quint32 action)
{
    if (action & WL_DATA_DEVICE_MANAGER_DND_ACTION_MOVE)
        return Qt::MoveAction;
    if (action & WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY)
        return Qt::CopyAction;
    return Qt::IgnoreAction;
}
} // namespace

// What the compositor has said so far about one wl_data_offer. It is filled in by the offer's own
// events, and `own` recognises our data by the marker type that `makeSource` adds to each source.
struct WaylandDataDevice::Offer {
    wl_data_offer* proxy = nullptr;
    QStringList types;
    quint32 sourceActions = 0;
    quint32 action = 0;
    bool own() const { return types.contains(DataTransfer::ownMarkerType()); }
};

// Takes over `manager`, which the destructor destroys. The listener tables are static because
// libwayland keeps a pointer to them instead of a copy.
WaylandDataDevice::WaylandDataDevice(WaylandClient& client, wl_data_device_manager* manager,
                                     WaylandSeat& seat)
    : m_client(client), m_seat(seat), m_manager(manager)
{
    static const wl_data_offer_listener offerListener = {
        .offer =
            [](void* data, wl_data_offer* offer, const char* type) {
                if (Offer* known = static_cast<WaylandDataDevice*>(data)->offerOf(offer))
                    known->types << QString::fromUtf8(type);
            },
        .source_actions =
            [](void* data, wl_data_offer* offer, uint32_t actions) {
                if (Offer* known = static_cast<WaylandDataDevice*>(data)->offerOf(offer))
                    known->sourceActions = actions;
            },
        .action =
            [](void* data, wl_data_offer* offer, uint32_t action) {
                if (Offer* known = static_cast<WaylandDataDevice*>(data)->offerOf(offer))
                    known->action = action;
            },
    };
    static const wl_data_device_listener deviceListener = {
        .data_offer =
            [](void* data, wl_data_device*, wl_data_offer* offer) {
                auto* self = static_cast<WaylandDataDevice*>(data);
                auto made = std::make_unique<Offer>();
                // The offer's types arrive in events that follow this one, before the enter or
                // selection that uses the offer. The record and the listener therefore have to
                // exist by the time this handler returns.
                made->proxy = offer;
                self->m_offers.push_back(std::move(made));
                wl_data_offer_add_listener(offer, &offerListener, self);
            },
        .enter =
            [](void* data, wl_data_device*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
               wl_fixed_t y, wl_data_offer* offer) {
                // A surface that is no LayerSurface becomes nullptr here, and `dragEnter` refuses
                // the drag for it. Coordinates come as 24.8 fixed point: 2560 is 10.0.
                static_cast<WaylandDataDevice*>(data)->dragEnter(
                    serial, qobject_cast<LayerSurface*>(WidgetSurface::fromSurface(surface)),
                    QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y)), offer);
            },
        .leave = [](void* data,
                    wl_data_device*) { static_cast<WaylandDataDevice*>(data)->dragLeave(); },
        .motion =
            [](void* data, wl_data_device*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
                static_cast<WaylandDataDevice*>(data)->dragMotion(
                    QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y)));
            },
        .drop = [](void* data,
                   wl_data_device*) { static_cast<WaylandDataDevice*>(data)->dragDrop(); },
        .selection =
            [](void* data, wl_data_device*, wl_data_offer* offer) {
                static_cast<WaylandDataDevice*>(data)->selection(offer);
            },
    };
    m_device = wl_data_device_manager_get_data_device(m_manager, m_seat.seat());
    wl_data_device_add_listener(m_device, &deviceListener, this);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &WaylandDataDevice::clipboardChanged);
}

WaylandDataDevice::~WaylandDataDevice()
{
    // Offers and sources go before the device and the manager they were made through.
    for (const auto& offer : m_offers)
        wl_data_offer_destroy(offer->proxy);
    if (m_selectionSource)
        wl_data_source_destroy(m_selectionSource);
    if (m_dragSource)
        wl_data_source_destroy(m_dragSource);
    wl_data_device_release(m_device);
    wl_data_device_manager_destroy(m_manager);
}

// Returns nullptr for a null or unrecorded offer, which callers use as their test for having no
// usable offer. The pointer is valid until `forget` erases the record.
WaylandDataDevice::Offer* WaylandDataDevice::offerOf(wl_data_offer* offer) const
{
    for (const auto& known : m_offers) {
        if (known->proxy == offer)
            return known.get();
    }
    return nullptr;
}

// Drops the record and destroys the proxy, even if no record was found. The caller must clear or
// replace its own copy of the pointer, as it dangles afterwards.
void WaylandDataDevice::forget(wl_data_offer* offer)
{
    if (!offer)
        return;
    for (auto it = m_offers.begin(); it != m_offers.end(); ++it) {
        if ((*it)->proxy == offer) {
            m_offers.erase(it);
            break;
        }
    }
    wl_data_offer_destroy(offer);
}

// Opens one pipe per wanted type and gathers the bytes in a hash shared by the readers' callbacks.
// With a URI list and a text type, `left` rises to 2 and falls by one as each reader finishes; at
// 0 `done` gets both entries. If no pipe was opened, `done` is called with an empty hash before
// this method returns, so callers must have their state ready first.
void WaylandDataDevice::read(wl_data_offer* offer,
                             std::function<void(QHash<QString, QByteArray>)> done)
{
    const Offer* known = offerOf(offer);
    QStringList types;
    // Our widgets take files and text: the URI list and one text type.
    for (const QString& type : DataTransfer::typesToRead(known ? known->types : QStringList())) {
        if (type == QLatin1String("text/uri-list") ||
            type.startsWith(QLatin1String("text/plain")) || type == QLatin1String("UTF8_STRING") ||
            type == QLatin1String("TEXT") || type == QLatin1String("STRING"))
            types << type;
    }
    auto result = std::make_shared<QHash<QString, QByteArray>>();
    auto left = std::make_shared<int>(0);
    for (const QString& type : types) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            continue;
        // libwayland duplicates the descriptor when it queues the request, so ours can be closed
        // straight after. It has to be: the reader sees the end of the data only once every write
        // end is closed.
        wl_data_offer_receive(offer, type.toUtf8().constData(), fds[1]);
        ::close(fds[1]);
        ++*left;
        auto* reader = PipeReader::start(fds[0], readLimit, this);
        connect(reader, &PipeReader::finished, this,
                [result, left, type, done](const QByteArray& bytes, bool) {
                    result->insert(type, bytes);
                    if (--*left == 0)
                        done(*result);
                });
    }
    // The other side starts writing only after the receive requests have reached the compositor.
    m_client.flush();
    if (*left == 0)
        done({});
}

// ---- clipboard ----

void WaylandDataDevice::clipboardChanged()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Another program's data (through XWayland) or what was just read in: not ours to offer.
    if (m_importing || !clipboard->ownsClipboard() || !m_seat.keyboardFocus())
        return;
    const QMimeData* data = clipboard->mimeData();
    if (!data)
        return;
    const QHash<QString, QByteArray> now = DataTransfer::snapshot(*data);
    // Unchanged content needs no new source. The comparison with `m_imported` also stops a
    // selection that was read in from going back out when the clipboard reports it again after
    // `m_importing` was cleared.
    if (now.isEmpty() || now == m_imported || (m_selectionSource && now == m_selectionData))
        return;
    setSelection(now);
}

// Serves both the selection and drags. The listener tells them apart by comparing the source with
// the members, so the caller must store the returned source before events are next dispatched.
wl_data_source* WaylandDataDevice::makeSource(const QHash<QString, QByteArray>& data)
{
    static const wl_data_source_listener listener = {
        .target = [](void*, wl_data_source*, const char*) {},
        .send =
            [](void* data, wl_data_source* source, const char* type, int32_t fd) {
                auto* self = static_cast<WaylandDataDevice*>(data);
                // Any source other than the running drag's is answered from the selection's bytes.
                const auto& bytes =
                    source == self->m_dragSource ? self->m_dragBytes : self->m_selectionData;
                PipeWriter::start(fd, bytes.value(QString::fromUtf8(type)), self);
            },
        .cancelled =
            [](void* data, wl_data_source* source) {
                auto* self = static_cast<WaylandDataDevice*>(data);
                // Another selection has replaced ours. With the pointer cleared,
                // `clipboardChanged` no longer takes equal content as already offered, so copying
                // the same text again makes a new source.
                if (source == self->m_selectionSource) {
                    self->m_selectionSource = nullptr;
                    wl_data_source_destroy(source);
                    return;
                }
                // A drag nobody took; sway also cancels a source whose drop has finished,
                // which changes nothing then.
                if (source != self->m_dragSource || self->m_dragEnded)
                    return;
                // The drop may have been reported before the target turned it down. Clearing the
                // flag makes `exec` return IgnoreAction.
                self->m_dragDropped = false;
                self->sourceEvent(source);
            },
        .dnd_drop_performed =
            [](void* data, wl_data_source*) {
                // This does not end the drag: the target may still be reading, so `exec` waits for
                // finished or cancelled.
                static_cast<WaylandDataDevice*>(data)->m_dragDropped = true;
            },
        .dnd_finished =
            [](void* data, wl_data_source* source) {
                auto* self = static_cast<WaylandDataDevice*>(data);
                self->sourceEvent(source);
            },
        .action =
            [](void* data, wl_data_source*, uint32_t action) {
                // May come repeatedly as the pointer moves or the target changes its mind; the
                // last value is what `exec` reports.
                static_cast<WaylandDataDevice*>(data)->m_dragAction = action;
            },
    };
    wl_data_source* source = wl_data_device_manager_create_data_source(m_manager);
    wl_data_source_add_listener(source, &listener, this);
    for (const QString& type : DataTransfer::offeredTypes(data))
        wl_data_source_offer(source, type.toUtf8().constData());
    // The compositor shows us our own sources as offers too. This type lets `Offer::own` spot
    // them, so we do not read from ourselves.
    wl_data_source_offer(source, DataTransfer::ownMarkerType().toUtf8().constData());
    return source;
}

void WaylandDataDevice::setSelection(const QHash<QString, QByteArray>& data)
{
    if (m_selectionSource)
        wl_data_source_destroy(m_selectionSource);
    // The bytes are replaced together with the source, since `send` serves from them for as long
    // as the source lives.
    m_selectionData = data;
    m_selectionSource = makeSource(data);
    // The compositor is given the serial of an input event as grounds for the change.
    wl_data_device_set_selection(m_device, m_selectionSource, m_seat.lastSerial());
    m_client.flush();
}

// `offer` is null when there is no selection. The previous offer is released first, as each one
// belongs to us until destroyed.
void WaylandDataDevice::selection(wl_data_offer* offer)
{
    if (m_selectionOffer && m_selectionOffer != offer)
        forget(m_selectionOffer);
    m_selectionOffer = offer;
    // Any read of an older selection is stale now. A newer offer may come at the same
    // address, so a count tells them apart.
    const quint64 generation = ++m_offerGeneration;
    // Set before the early return, so that an empty selection or our own also cancels a read still
    // running. Drags draw from the same counter without touching this member: if a selection read
    // has 5 and a drag then takes 6, the read is still current.
    m_selectionGeneration = generation;
    const Offer* known = offerOf(offer);
    // None (Qt keeps what it has, which may be what a native program copies next) or our own.
    if (!known || known->own())
        return;
    read(offer, [this, generation](QHash<QString, QByteArray> bytes) {
        if (generation != m_selectionGeneration || bytes.isEmpty())
            return; // a newer selection came meanwhile
        std::unique_ptr<QMimeData> data = DataTransfer::toMimeData(bytes);
        // `clipboardChanged` compares snapshots, so the converted data is remembered and not the
        // raw bytes. Both this and `m_importing` must be set before setMimeData, which can emit
        // dataChanged while it runs. The clipboard takes ownership of the data.
        m_imported = DataTransfer::snapshot(*data);
        m_importing = true;
        QGuiApplication::clipboard()->setMimeData(data.release());
        m_importing = false;
    });
}

// ---- drags from our surfaces ----

Qt::DropAction WaylandDataDevice::exec(LayerSurface* originSurface, const QMimeData* data,
                                       Qt::DropActions actions, const QPixmap& icon, QPoint hotSpot)
{
    // One drag at a time: `m_dragSource` stays set while the nested loop runs, so a call made from
    // inside it is refused.
    if (!originSurface || !data || m_dragSource)
        return Qt::IgnoreAction;
    QPointer<LayerSurface> origin = originSurface; // a panel may go while the drag runs
    // The results of the previous drag are reset before the new source can receive events.
    m_dragData = data;
    m_dragBytes = DataTransfer::snapshot(*data);
    m_dragAction = 0;
    m_dragEnded = false;
    m_dragDropped = false;
    m_dragSource = makeSource(m_dragBytes);
    wl_data_source_set_actions(m_dragSource, waylandActions(actions));
    if (!icon.isNull())
        m_iconSurface = wl_compositor_create_surface(m_client.compositor());
    // The press that began the drag is the pointer's implicit grab the drag takes over; its
    // release ends the drag, not a press of ours.
    const Qt::MouseButtons held = m_seat.takeButtons();
    wl_data_device_start_drag(m_device, m_dragSource, origin->surface(), m_iconSurface,
                              m_seat.pressSerial());
    // Drawn after start_drag, which gives the surface its role as a drag icon; the first buffer is
    // committed to it only then.
    if (m_iconSurface)
        drawIcon(icon, hotSpot, origin->scale());
    m_client.flush();
    // As QDrag::exec: the caller gets the outcome, events go on meanwhile.
    QEventLoop loop;
    m_dragLoop = &loop;
    // A quit before exec would be lost, so a drag that has already ended must not enter the loop.
    if (!m_dragEnded)
        loop.exec();
    // Cleared while `loop` still exists, so that `sourceEvent` cannot reach it after it leaves
    // scope.
    m_dragLoop = nullptr;
    wl_data_source_destroy(m_dragSource);
    m_dragSource = nullptr;
    if (m_iconSurface)
        wl_surface_destroy(std::exchange(m_iconSurface, nullptr));
    // The buffer is released only after the surface that shows it is gone.
    m_iconBuffer.reset();
    m_dragData = nullptr;
    m_dragBytes.clear();
    // The button went up inside the drag, unseen by the widget that was pressed.
    QWidget* widget = origin ? origin->widget() : nullptr;
    m_seat.releaseButtons(widget ? widget->windowHandle() : nullptr, held);
    // The action counts only with a completed drop: a move that was agreed but then cancelled
    // returns IgnoreAction.
    return m_dragDropped ? qtAction(m_dragAction) : Qt::IgnoreAction;
}

void WaylandDataDevice::drawIcon(const QPixmap& icon, QPoint hotSpot, int scale)
{
    // In the output's scale, so the icon is as sharp as the panel it left.
    const QSize logical = icon.deviceIndependentSize().toSize();
    // A 48x32 icon at scale 2 gets a 96x64 buffer. Multiplying the rounded logical size keeps both
    // sides divisible by the scale, as the protocol demands of a scaled buffer. If the buffer is
    // not valid, the drag goes on without a picture.
    m_iconBuffer = std::make_unique<ShmBuffer>(m_client.shm(), logical * scale, [] {});
    if (!m_iconBuffer->isValid())
        return;
    QImage& image = m_iconBuffer->image();
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(QPoint(0, 0), image.size()), icon);
    }
    wl_surface_set_buffer_scale(m_iconSurface, scale);
    // The offset puts the hot spot under the pointer.
    wl_surface_attach(m_iconSurface, m_iconBuffer->buffer(), -hotSpot.x(), -hotSpot.y());
    // Damage is given in buffer pixels, hence the image's size and not the logical one.
    wl_surface_damage_buffer(m_iconSurface, 0, 0, image.width(), image.height());
    wl_surface_commit(m_iconSurface);
}

// Ends the running drag for both finished and cancelled. Events from any other source are ignored.
void WaylandDataDevice::sourceEvent(wl_data_source* source)
{
    if (source != m_dragSource)
        return;
    m_dragEnded = true;
    if (m_dragLoop)
        m_dragLoop->quit();
}

// ---- drags over our surfaces ----

QWindow* WaylandDataDevice::dragWindow() const
{
    // The surface or its widget may go away during a drag; nullptr then means there is nobody to
    // deliver to.
    QWidget* widget = m_dragSurface ? m_dragSurface->widget() : nullptr;
    return widget ? widget->windowHandle() : nullptr;
}

const QMimeData* WaylandDataDevice::dragMimeData() const
{
    // Our own drag's data is taken as it is: reading our own pipe here would wait on ourselves.
    const Offer* known = offerOf(m_dragOffer);
    // `m_dragData` turns null if its owner deletes it, so callers must expect nullptr here.
    if (known && known->own())
        return m_dragData;
    return m_dragMime.get();
}

void WaylandDataDevice::dragEnter(quint32 serial, LayerSurface* surface, QPointF local,
                                  wl_data_offer* offer)
{
    endDrag(); // a leave that never came
    // Stored before any early return, so that `endDrag` releases the offer even when the drag is
    // refused.
    m_dragOffer = offer;
    m_dragSerial = serial;
    m_dragSurface = surface;
    m_dragLocal = local;
    const Offer* known = offerOf(offer);
    if (!known || !surface) {
        if (offer)
            wl_data_offer_accept(offer, serial, nullptr);
        return;
    }
    // Our own data is at hand, so the window gets its enter event without waiting for a pipe.
    if (known->own() && m_dragData) {
        deliverEnter();
        return;
    }
    // What the widgets decide on (files, text) is read first; the window hears of the drag
    // once it has arrived.
    const quint64 generation = ++m_offerGeneration;
    m_dragGeneration = generation;
    read(offer, [this, generation](QHash<QString, QByteArray> bytes) {
        // `endDrag` resets `m_dragGeneration` to 0 and reads are numbered from 1, so an answer
        // arriving after the drag has left cannot match.
        if (generation != m_dragGeneration || !m_dragOffer)
            return; // the drag left meanwhile
        m_dragMime = DataTransfer::toMimeData(bytes);
        // The window must see the enter before the drop, even if the button was released while the
        // data was still being read.
        deliverEnter();
        if (m_dropPending)
            deliverDrop();
    });
}

// Called at once for our own drags and after the read for others. Without a window, record or data
// it leaves `m_entered` false, and motion and leave events are then withheld from the window too.
void WaylandDataDevice::deliverEnter()
{
    QWindow* window = dragWindow();
    const Offer* known = offerOf(m_dragOffer);
    const QMimeData* data = dragMimeData();
    if (!window || !known || !data)
        return;
    m_entered = true;
    QDragEnterEvent event(m_dragLocal.toPoint(), qtActions(known->sourceActions), data,
                          Qt::LeftButton, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(window, &event);
    m_accepted = event.isAccepted();
    m_acceptedAction = event.dropAction();
    answer();
}

void WaylandDataDevice::dragMotion(QPointF local)
{
    // Kept even before the window has entered, so a delayed enter event carries the latest
    // position.
    m_dragLocal = local;
    QWindow* window = dragWindow();
    const Offer* known = offerOf(m_dragOffer);
    if (!m_entered || !window || !known)
        return;
    QDragMoveEvent event(local.toPoint(), qtActions(known->sourceActions), dragMimeData(),
                         Qt::LeftButton, QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(window, &event);
    m_accepted = event.isAccepted();
    m_acceptedAction = event.dropAction();
    answer();
}

// Passes the widget's last decision on to the compositor. Copy is 1 and move is 2: if the source
// allows 3 and the widget picks move, 2 & 3 = 2 is sent as the preferred action. If the source
// allows only copy, 2 & 1 = 0 and the drag is refused, even though the widget accepted.
void WaylandDataDevice::answer()
{
    const Offer* known = offerOf(m_dragOffer);
    if (!known)
        return;
    // The type says a drop is welcome; the actions which one the widget takes.
    const QString type = known->types.contains(QLatin1String("text/uri-list"))
                             ? QStringLiteral("text/uri-list")
                             : known->types.value(0);
    const quint32 action = waylandActions(m_acceptedAction) & known->sourceActions;
    if (!m_accepted || action == 0) {
        wl_data_offer_accept(m_dragOffer, m_dragSerial, nullptr);
        wl_data_offer_set_actions(m_dragOffer, 0, 0);
    } else {
        wl_data_offer_accept(m_dragOffer, m_dragSerial, type.toUtf8().constData());
        wl_data_offer_set_actions(
            m_dragOffer, waylandActions(Qt::CopyAction | Qt::MoveAction) & known->sourceActions,
            action);
    }
    m_client.flush();
}

void WaylandDataDevice::dragLeave()
{
    // After a drop the offer stays until the drop is done with it.
    if (m_dropPending)
        return;
    // Only a window that had its enter event is told of the leave.
    if (QWindow* window = dragWindow(); window && m_entered) {
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(window, &event);
    }
    endDrag();
}

void WaylandDataDevice::dragDrop()
{
    // Set before the check: if the data is still being read, this flag makes the read's callback
    // deliver the drop and keeps `dragLeave` from discarding the offer.
    m_dropPending = true;
    if (m_entered)
        deliverDrop();
    // Otherwise once the data has been read.
}

// Delivers the drop if the widget accepted the last enter or move, and ends the drag either way.
// The protocol allows finish only with an agreed action, so it is skipped when that is 0;
// destroying the offer unfinished then tells the source it was cancelled.
void WaylandDataDevice::deliverDrop()
{
    QWindow* window = dragWindow();
    const Offer* known = offerOf(m_dragOffer);
    m_dropPending = false;
    if (window && known && m_accepted) {
        // What the compositor settled on takes precedence over the event's default action; without
        // a decision the default stays.
        const Qt::DropAction chosen = qtAction(known->action);
        QDropEvent event(m_dragLocal, qtActions(known->sourceActions), dragMimeData(),
                         Qt::LeftButton, QGuiApplication::keyboardModifiers());
        if (chosen != Qt::IgnoreAction)
            event.setDropAction(chosen);
        QCoreApplication::sendEvent(window, &event);
        // The action the source hears of is the one agreed before the drop (the widget's
        // choice while it moved); finishing tells it the drop was taken.
        if (event.isAccepted() && known->action != 0)
            wl_data_offer_finish(m_dragOffer);
    }
    m_client.flush();
    // Must follow finish, because it destroys the offer.
    endDrag();
}

// Returns to the state of no drag and can be called when none is running, as `dragEnter` does. Any
// `Offer` pointer for this drag is invalid afterwards.
void WaylandDataDevice::endDrag()
{
    if (m_dragOffer)
        forget(m_dragOffer);
    m_dragOffer = nullptr;
    m_dragGeneration = 0;
    m_dragSurface = nullptr;
    m_dragMime.reset();
    m_entered = false;
    m_dropPending = false;
    m_accepted = false;
    m_acceptedAction = Qt::IgnoreAction;
}
