#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct wl_data_device_manager;
struct wl_data_device;
struct wl_data_offer;
struct wl_data_source;
class QEventLoop;
class QMimeData;
class QPixmap;
class QPoint;
class ShmBuffer;
struct wl_surface;
class QWindow;
class LayerSurface;
class WaylandClient;
class WaylandSeat;

/// The seat's clipboard and drag and drop on our own Wayland connection, for widgets shown as
/// layer surfaces (XWayland bridges neither to a surface it does not know).
///
/// Clipboard: what the application copies while one of our surfaces has the keyboard becomes
/// the compositor's selection too; a selection the compositor gives us (it does so while we
/// have the keyboard) is read without blocking into Qt's clipboard, so a paste finds it. A
/// selection read in is never offered back, and our own never read in.
///
/// Drags: `exec` starts one from a layer surface and returns the action as QDrag::exec does;
/// drags over our surfaces reach the window under the pointer as Qt's drag events.
class WaylandDataDevice final : public QObject {
    Q_OBJECT
public:
    WaylandDataDevice(WaylandClient& client, wl_data_device_manager* manager, WaylandSeat& seat);
    ~WaylandDataDevice() override;

    /// Drags `data` from `origin`'s surface, started by the pointer press just made, with
    /// `icon` under the pointer at `hotSpot` (none when null); returns once it is dropped or
    /// cancelled, with the action the target took (IgnoreAction when none).
    Qt::DropAction exec(LayerSurface* origin, const QMimeData* data, Qt::DropActions actions,
                        const QPixmap& icon, QPoint hotSpot);

private:
    struct Offer;
    // clipboard
    void clipboardChanged();
    /// A source offering `data` (and the type that marks it ours).
    wl_data_source* makeSource(const QHash<QString, QByteArray>& data);
    void setSelection(const QHash<QString, QByteArray>& data);
    void selection(wl_data_offer* offer);
    // drags from here
    void sourceEvent(wl_data_source* source);
    void drawIcon(const QPixmap& icon, QPoint hotSpot, int scale);
    // drags over our surfaces
    void dragEnter(quint32 serial, LayerSurface* surface, QPointF local, wl_data_offer* offer);
    void dragMotion(QPointF local);
    void dragLeave();
    void dragDrop();
    void deliverEnter();
    void answer();
    void deliverDrop();
    void endDrag();
    QWindow* dragWindow() const;
    const QMimeData* dragMimeData() const;

    /// Reads the offer's text and URI list (what our widgets take) into `done`.
    void read(wl_data_offer* offer, std::function<void(QHash<QString, QByteArray>)> done);
    Offer* offerOf(wl_data_offer* offer) const;
    void forget(wl_data_offer* offer);

    WaylandClient& m_client;
    WaylandSeat& m_seat;
    wl_data_device_manager* m_manager = nullptr;
    wl_data_device* m_device = nullptr;
    std::vector<std::unique_ptr<Offer>> m_offers;
    quint64 m_offerGeneration = 0; // counts the offers read, for the reads' answers

    // clipboard
    wl_data_source* m_selectionSource = nullptr;
    QHash<QString, QByteArray> m_selectionData;
    QHash<QString, QByteArray> m_imported;
    bool m_importing = false;
    wl_data_offer* m_selectionOffer = nullptr;
    quint64 m_selectionGeneration = 0;

    // a drag of ours
    wl_data_source* m_dragSource = nullptr;
    QPointer<const QMimeData> m_dragData; // the drag's, which its owner may delete meanwhile
    QHash<QString, QByteArray> m_dragBytes;
    quint32 m_dragAction = 0;
    bool m_dragEnded = false;
    bool m_dragDropped = false;
    QEventLoop* m_dragLoop = nullptr;
    wl_surface* m_iconSurface = nullptr;
    std::unique_ptr<ShmBuffer> m_iconBuffer;

    // a drag over one of our surfaces
    wl_data_offer* m_dragOffer = nullptr;
    quint32 m_dragSerial = 0;
    quint64 m_dragGeneration = 0;
    QPointer<LayerSurface> m_dragSurface;
    QPointF m_dragLocal;
    std::unique_ptr<QMimeData> m_dragMime; // read from another program
    bool m_entered = false;                // the window had its enter event
    bool m_dropPending = false;            // dropped before the data was read
    bool m_accepted = false;
    Qt::DropAction m_acceptedAction = Qt::IgnoreAction;
};
