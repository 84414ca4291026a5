#pragma once

#include <QList>
#include <QObject>
#include <QRect>

#include <memory>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_output;
struct zwlr_layer_shell_v1;
struct xdg_wm_base;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
class QSocketNotifier;
class WaylandSeat;
class WaylandDataDevice;
struct wl_data_device_manager;

/// Tessaly's own connection to the Wayland compositor, beside the XWayland one Qt uses, for
/// panels drawn as layer surfaces. It is read through a socket notifier on the GUI thread and
/// flushed before the event loop sleeps; requests that must reach the compositor at once
/// (commits) call `flush`.
class WaylandClient final : public QObject {
    Q_OBJECT
public:
    /// One output with the logical rectangle the compositor lays it out in.
    struct Output final {
        quint32 name = 0;
        wl_output* output = nullptr;
        zxdg_output_v1* xdgOutput = nullptr;
        QRect logical;
        int scale = 1;
    };

    ~WaylandClient() override;

    /// The session's connection, made on first use; nullptr when there is no Wayland display
    /// or it cannot be reached.
    static WaylandClient* shared();

    wl_display* display() const { return m_display; }
    wl_compositor* compositor() const { return m_compositor; }
    wl_shm* shm() const { return m_shm; }
    zwlr_layer_shell_v1* layerShell() const { return m_layerShell; }
    /// For popups of our surfaces; nullptr when the compositor has no xdg-shell.
    xdg_wm_base* wmBase() const { return m_wmBase; }
    WaylandSeat* seat() const { return m_seat.get(); }
    /// The seat's clipboard and drag and drop; nullptr without a seat or the manager.
    WaylandDataDevice* dataDevice() const { return m_dataDevice.get(); }
    bool offersLayerShell() const { return m_layerShell != nullptr; }
    const QList<Output>& outputs() const { return m_outputs; }
    /// The output whose logical rectangle holds most of `rect` (global logical coordinates);
    /// nullptr when there is none.
    const Output* outputFor(const QRect& rect) const;

    /// Sends every queued request now.
    void flush();

Q_SIGNALS:
    /// An output came, went or changed its logical rectangle or scale.
    void outputsChanged();

private:
    explicit WaylandClient(wl_display* display);
    void readEvents();
    static void global(void* data, wl_registry* registry, quint32 name, const char* interface,
                       quint32 version);
    static void globalRemove(void* data, wl_registry* registry, quint32 name);
    void addOutput(quint32 name, wl_output* output);
    void makeDataDevice();
    void watchOutput(Output& output);
    Output* outputByProxy(const void* proxy);

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    wl_shm* m_shm = nullptr;
    zwlr_layer_shell_v1* m_layerShell = nullptr;
    xdg_wm_base* m_wmBase = nullptr;
    zxdg_output_manager_v1* m_xdgOutputManager = nullptr;
    std::unique_ptr<WaylandSeat> m_seat;
    wl_data_device_manager* m_dataDeviceManager = nullptr; // owned by m_dataDevice once made
    std::unique_ptr<WaylandDataDevice> m_dataDevice;
    QList<Output> m_outputs;
    QSocketNotifier* m_notifier = nullptr; // child
};
