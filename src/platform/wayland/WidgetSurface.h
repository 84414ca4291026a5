#pragma once

#include "FrameSilence.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <memory>
#include <vector>

struct wl_surface;
struct wl_callback;
class ShmBuffer;
class WaylandClient;

/// A surface of our own Wayland connection showing a widget that Qt keeps unmapped. The widget
/// is drawn into shared-memory buffers wherever it was damaged, at most once per frame the
/// compositor asks for, in an integer scale. What the surface is to the compositor (a layer
/// surface, a popup) and when it may take a buffer is the subclass's.
class WidgetSurface : public QObject {
    Q_OBJECT
public:
    WidgetSurface(WaylandClient& client, QWidget* widget);
    ~WidgetSurface() override;

    QWidget* widget() const { return m_widget; }
    wl_surface* surface() const { return m_surface; }
    /// Where the compositor has the surface's top left corner (global logical coordinates) for
    /// the input events arriving now.
    virtual QPoint placedOrigin() const = 0;
    /// Shown with a buffer attached.
    bool isMapped() const { return m_mapped; }
    /// The compositor stopped answering this surface's frames: it shows it nowhere now (a
    /// fullscreen window covers it, or its output is off).
    bool isUnseen() const { return m_silence.isSilent(); }
    /// The scale the buffers are drawn in.
    int scale() const { return m_scale; }

    /// Part of the widget (its own coordinates) changed and is drawn again with the next frame.
    void damage(const QRegion& region);
    /// True while the widget is being drawn into a buffer: the paints that causes are no damage.
    bool isDrawing() const { return m_drawing; }

    /// The surface of ours that `surface` is, if it is one.
    static WidgetSurface* fromSurface(wl_surface* surface);
    /// The surface of ours showing `widget`, if there is one.
    static WidgetSurface* forWidget(const QWidget* widget);
    /// Whether the surface shows its widget; one that only takes input for it does not.
    virtual bool showsWidget() const { return true; }
    /// Draws `region` of `widget` and its children (widget coordinates) into the same place of
    /// `image`, a buffer of the widget's whole size, clearing it first; the rest of the image
    /// is left as it was.
    static void drawRegion(QImage& image, QWidget* widget, const QRegion& region);

Q_SIGNALS:
    void mappedChanged(bool mapped);
    void unseenChanged(bool unseen);

protected:
    WaylandClient& client() const { return m_client; }
    /// Makes the wl_surface; the subclass gives it its role.
    void createSurface();
    /// Drops the wl_surface and its buffers; the subclass has destroyed the role's objects.
    void destroySurface();
    void commit();
    /// A change of scale redraws everything.
    void setScale(int scale);
    /// The surface's size in logical pixels.
    virtual QSize surfaceSize() const = 0;
    /// Whether the compositor allows a buffer of `surfaceSize()` now.
    virtual bool mayAttach() const = 0;
    /// Draws what is damaged with the next round of the event loop.
    void schedulePresent();
    void damageAll();
    /// Draws `region` of the surface into `image`, a buffer of its whole size in its scale:
    /// the widget, unless the surface shows something else.
    virtual void draw(QImage& image, const QRegion& region);

private:
    void present();
    ShmBuffer* freeBuffer(QSize pixels);
    void setMapped(bool mapped);

    WaylandClient& m_client;
    QPointer<QWidget> m_widget;
    wl_surface* m_surface = nullptr;
    wl_callback* m_frameCallback = nullptr;
    int m_scale = 1;
    QSize m_committedPixels;
    bool m_mapped = false;
    bool m_presentQueued = false;
    bool m_drawing = false;
    QRegion m_pending;
    std::vector<std::unique_ptr<ShmBuffer>> m_buffers;
    /// Far beyond a frame of any refresh rate, short beside a widget's tick.
    FrameSilence m_silence{1000};
};
