#pragma once

#include "WidgetSurface.h"

#include <QPointer>

struct xdg_surface;
struct xdg_popup;

/// Shows a Qt popup (a menu, a drop-down list) as a popup of one of our surfaces: the
/// compositor places it at the widget's global position, moved or flipped to stay on the
/// output, and gives it the pointer and keyboard until it is dismissed. Its widget is drawn
/// like a panel's, into shared-memory buffers, in the parent's scale.
class PopupSurface final : public WidgetSurface {
    Q_OBJECT
public:
    /// `parent` is a layer surface or another popup (the topmost open one); `serial` is that of
    /// the input event that opened the popup, which its grab names.
    PopupSurface(WaylandClient& client, QWidget* popup, WidgetSurface* parent, quint32 serial);
    ~PopupSurface() override;

    QPoint placedOrigin() const override;
    WidgetSurface* parentSurface() const { return m_parent; }

Q_SIGNALS:
    /// The compositor took the popup away (a click outside it, anywhere): its widget hides.
    void dismissed();

protected:
    QSize surfaceSize() const override { return m_size; }
    bool mayAttach() const override { return m_configured; }

private:
    void destroy();

    QPointer<WidgetSurface> m_parent;
    xdg_surface* m_xdgSurface = nullptr;
    xdg_popup* m_popup = nullptr;
    QPoint m_offset;
    QSize m_size;
    bool m_configured = false;
};
