#pragma once

#include "WidgetSurface.h"

#include <QRect>
#include <QRegion>

#include <utility>
#include <vector>

struct wl_output;
struct wl_callback;
struct zwlr_layer_surface_v1;

/// Shows a top-level widget that Qt keeps unmapped as a layer surface of the compositor, at
/// the widget's global position (logical coordinates) on the output that holds most of it.
/// The widget is drawn in the output's integer scale.
class LayerSurface final : public WidgetSurface {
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
    QPoint placedOrigin() const override { return m_placedOrigin; }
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

    /// The role object, the parent a popup of this surface is given to.
    zwlr_layer_surface_v1* layerSurface() const { return m_layerSurface; }

protected:
    QSize surfaceSize() const override { return m_geometry.size(); }
    bool mayAttach() const override;

private:
    void create();
    void destroy();
    void applyPlacement();
    void configure(quint32 serial, QSize size);
    void outputsChanged();
    void followPlacement();

    QRect m_geometry;
    QPoint m_placedOrigin;
    /// Moves the compositor has not yet confirmed taking, oldest first.
    std::vector<std::pair<wl_callback*, QPoint>> m_placements;
    Layer m_layer = Layer::Bottom;
    bool m_inputEnabled = true;
    QRegion m_inputRegion;
    bool m_keyboardInteractive = true;
    bool m_shown = false;

    zwlr_layer_surface_v1* m_layerSurface = nullptr;
    wl_output* m_output = nullptr;
    QPoint m_outputOrigin;
    bool m_configured = false;
    QSize m_configuredSize;
};
