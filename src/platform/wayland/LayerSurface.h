#pragma once

#include "FrameSilence.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

struct wl_surface;
struct wl_output;
struct wl_callback;
struct zwlr_layer_surface_v1;
class ShmBuffer;
class WaylandClient;

/// Shows a top-level widget that Qt keeps unmapped as a layer surface of the compositor, at
/// the widget's global position (logical coordinates) on the output that holds most of it.
/// The widget is drawn into shared-memory buffers wherever it was damaged, at most once per
/// frame the compositor asks for, in the output's integer scale.
class LayerSurface final : public QObject {
    Q_OBJECT
public:
    enum class Layer { Bottom, Top };

    LayerSurface(WaylandClient& client, QWidget* widget);
    ~LayerSurface() override;

    /// The surface's rectangle in global logical coordinates (Qt's on XWayland).
    void setGeometry(const QRect& global);
    QRect geometry() const { return m_geometry; }
    /// Where the compositor has the surface's top left corner for the events arriving now:
    /// a move counts from the moment the compositor has taken the commit that asked for it,
    /// so positions of events sent before stay relative to where the surface was.
    QPoint placedOrigin() const { return m_placedOrigin; }
    void setLayer(Layer layer);
    /// Without input, every click passes to what lies below.
    void setInputEnabled(bool on);
    /// Where the surface takes input (its own coordinates) while input is enabled; the whole
    /// surface when empty. A shadow's margin lets clicks through.
    void setInputRegion(const QRegion& region);
    /// Whether the compositor may give this surface the keyboard (on a click).
    void setKeyboardInteractive(bool on);
    bool isKeyboardInteractive() const { return m_keyboardInteractive; }

    void show();
    void hide();
    /// Shown with a buffer attached.
    bool isMapped() const { return m_mapped; }
    /// The compositor stopped answering this surface's frames: it shows it nowhere now (a
    /// fullscreen window covers it, or its output is off).
    bool isUnseen() const { return m_silence.isSilent(); }
    /// The output's scale the buffers are drawn in.
    int scale() const { return m_scale; }

    /// Part of the widget (its own coordinates) changed and is drawn again with the next frame.
    void damage(const QRegion& region);
    /// True while the widget is being drawn into a buffer: the paints that causes are no damage.
    bool isDrawing() const { return m_drawing; }

    QWidget* widget() const { return m_widget; }
    wl_surface* surface() const { return m_surface; }
    /// The layer surface drawing `surface`, if it is one of ours.
    static LayerSurface* fromSurface(wl_surface* surface);
    /// Draws `region` of `widget` and its children (widget coordinates) into the same place of
    /// `image`, a buffer of the widget's whole size, clearing it first; the rest of the image
    /// is left as it was.
    static void drawRegion(QImage& image, QWidget* widget, const QRegion& region);

Q_SIGNALS:
    void mappedChanged(bool mapped);
    void unseenChanged(bool unseen);

private:
    void create();
    void destroy();
    void applyPlacement();
    void commit();
    void configure(quint32 serial, QSize size);
    void schedulePresent();
    void present();
    ShmBuffer* freeBuffer(QSize pixels);
    void outputsChanged();
    void setMapped(bool mapped);
    void followPlacement();

    WaylandClient& m_client;
    QPointer<QWidget> m_widget;
    QRect m_geometry;
    QPoint m_placedOrigin;
    /// Moves the compositor has not yet confirmed taking, oldest first.
    std::vector<std::pair<wl_callback*, QPoint>> m_placements;
    Layer m_layer = Layer::Bottom;
    bool m_inputEnabled = true;
    QRegion m_inputRegion;
    bool m_keyboardInteractive = true;
    bool m_shown = false;

    wl_surface* m_surface = nullptr;
    zwlr_layer_surface_v1* m_layerSurface = nullptr;
    wl_callback* m_frameCallback = nullptr;
    wl_output* m_output = nullptr;
    QPoint m_outputOrigin;
    int m_scale = 1;
    bool m_configured = false;
    QSize m_configuredSize;
    QSize m_committedPixels;
    bool m_mapped = false;
    bool m_presentQueued = false;
    bool m_drawing = false;
    QRegion m_pending;
    std::vector<std::unique_ptr<ShmBuffer>> m_buffers;
    /// Far beyond a frame of any refresh rate, short beside a widget's tick.
    FrameSilence m_silence{1000};
};
