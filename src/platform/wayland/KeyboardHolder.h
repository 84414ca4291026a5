#pragma once

#include "WidgetSurface.h"

#include <QRect>

struct wl_callback;
struct zwlr_layer_surface_v1;

/// Takes the keyboard for a widget that cannot ask for it itself: a one-point, clear layer
/// surface above the windows that takes no clicks and wants the keyboard exclusively while it
/// is shown. The compositor hands the keyboard back to what had it once the surface is gone.
///
/// A popup of a layer surface needs it: sway gives such a popup's grab the pointer but leaves
/// the keyboard where it was, often with a native window, so Escape and the arrows would not
/// reach the menu. Its keys go to the widget's window, where Qt passes them to the active
/// popup.
class KeyboardHolder final : public WidgetSurface {
    Q_OBJECT
public:
    /// `at`: a point of the output the keyboard is wanted on (global logical coordinates).
    KeyboardHolder(WaylandClient& client, QWidget* widget, QPoint at);
    ~KeyboardHolder() override;

    QPoint placedOrigin() const override { return m_at; }
    bool showsWidget() const override { return false; }
    /// The compositor has shown the surface and given it the keyboard, so a popup's grab,
    /// which keeps the keyboard where it is, may begin.
    bool isReady() const { return m_ready; }

Q_SIGNALS:
    void ready();

protected:
    QSize surfaceSize() const override { return QSize(1, 1); }
    bool mayAttach() const override { return m_configured; }
    void draw(QImage& image, const QRegion& region) override;

private:
    QPoint m_at;
    zwlr_layer_surface_v1* m_layerSurface = nullptr;
    wl_callback* m_sync = nullptr;
    bool m_configured = false;
    bool m_ready = false;
};
