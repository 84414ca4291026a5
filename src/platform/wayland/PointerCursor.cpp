/*
 * Finds the cursor shape for the widget under the pointer and puts the theme's image of it on a
 * Wayland surface. entered stores the pointer, the enter serial and the scale, which later
 * requests reuse until the next enter; show works only between entered and left. Both end in
 * apply, which gets the theme for the scale from a cache and looks up the shape's names in it. One
 * surface, made when first needed, serves for all images.
 */
#include "PointerCursor.h"

#include "WaylandClient.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <wayland-client.h>
#include <wayland-cursor.h>

// The surface goes first, since the buffer attached to it belongs to one of the themes.
PointerCursor::~PointerCursor()
{
    if (m_surface)
        wl_surface_destroy(m_surface);
    for (const auto& [scale, theme] : m_themes)
        wl_cursor_theme_destroy(theme);
}

// apply tries the names in order and falls back to left_ptr by itself, so a list need not end with
// it.
QByteArrayList PointerCursor::names(Qt::CursorShape shape)
{
    // The X11 core names first (every theme has them), then the names newer themes use.
    switch (shape) {
    case Qt::IBeamCursor:
        return {"xterm", "text", "ibeam"};
    case Qt::PointingHandCursor:
        return {"hand2", "pointer", "hand1", "pointing_hand"};
    case Qt::OpenHandCursor:
        return {"openhand", "grab", "hand1"};
    case Qt::ClosedHandCursor:
        return {"closedhand", "grabbing", "hand1"};
    case Qt::SizeFDiagCursor:
        return {"bottom_right_corner", "nwse-resize", "size_fdiag"};
    case Qt::SizeBDiagCursor:
        return {"bottom_left_corner", "nesw-resize", "size_bdiag"};
    case Qt::SizeHorCursor:
        return {"sb_h_double_arrow", "ew-resize", "size_hor"};
    case Qt::SizeVerCursor:
        return {"sb_v_double_arrow", "ns-resize", "size_ver"};
    case Qt::SizeAllCursor:
        return {"fleur", "move", "size_all"};
    case Qt::CrossCursor:
        return {"crosshair", "cross"};
    case Qt::WaitCursor:
        return {"watch", "wait"};
    case Qt::BusyCursor:
        return {"left_ptr_watch", "progress", "watch"};
    case Qt::ForbiddenCursor:
        return {"crossed_circle", "not-allowed", "left_ptr"};
    case Qt::WhatsThisCursor:
        return {"question_arrow", "help", "left_ptr"};
    case Qt::DragCopyCursor:
        return {"dnd-copy", "copy", "left_ptr"};
    case Qt::DragMoveCursor:
        return {"dnd-move", "move", "left_ptr"};
    case Qt::DragLinkCursor:
        return {"dnd-link", "alias", "left_ptr"};
    default:
        return {"left_ptr", "default", "arrow"};
    }
}

Qt::CursorShape PointerCursor::shapeAt(QWidget* window, QPoint local)
{
    if (const QCursor* override = QGuiApplication::overrideCursor())
        return override->shape();
    if (!window)
        return Qt::ArrowCursor;
    // childAt gives null where no child lies; the window's own cursor counts there.
    QWidget* widget = window->childAt(local);
    if (!widget)
        widget = window;
    // A disabled widget shows the cursor of the first enabled one around it, as Qt does.
    while (!widget->isEnabled() && !widget->isWindow())
        widget = widget->parentWidget();
    return widget->cursor().shape();
}

void PointerCursor::entered(wl_pointer* pointer, quint32 serial, int scale,
                            Qt::CursorShape shape)
{
    m_pointer = pointer;
    m_serial = serial;
    // apply divides the hotspot by the scale, so it must not be zero.
    m_scale = std::max(1, scale);
    m_shape = shape;
    m_shown = false;
    apply();
}

void PointerCursor::show(Qt::CursorShape shape)
{
    // Once the pointer has left, the stored serial is of no use until the next enter. A shape
    // already shown costs no request.
    if (!m_pointer || (m_shown && shape == m_shape))
        return;
    m_shape = shape;
    apply();
}

// Loads a theme once for each scale and keeps it until destruction. A failed load is not kept, so
// the next call tries again.
wl_cursor_theme* PointerCursor::theme()
{
    if (const auto found = m_themes.find(m_scale); found != m_themes.end())
        return found->second;
    WaylandClient* client = WaylandClient::shared();
    if (!client || !client->shm())
        return nullptr;
    bool ok = false;
    // An unset, unreadable, zero or negative size becomes 24; at scale 2 the theme is then loaded
    // at 48 pixels, which cover 24 logical ones.
    int size = qEnvironmentVariableIntValue("XCURSOR_SIZE", &ok);
    if (!ok || size <= 0)
        size = 24;
    const QByteArray name = qgetenv("XCURSOR_THEME");
    // Drawn at the output's scale: a cursor of the same logical size, in sharp pixels.
    wl_cursor_theme* loaded = wl_cursor_theme_load(name.isEmpty() ? nullptr : name.constData(),
                                                   size * m_scale, client->shm());
    if (loaded)
        m_themes.emplace(m_scale, loaded);
    return loaded;
}

void PointerCursor::apply()
{
    m_shown = true;
    // A null surface hides the cursor, so a blank one needs no theme.
    if (m_shape == Qt::BlankCursor) {
        wl_pointer_set_cursor(m_pointer, m_serial, nullptr, 0, 0);
        return;
    }
    wl_cursor_theme* loaded = theme();
    WaylandClient* client = WaylandClient::shared();
    if (!loaded || !client || !client->compositor())
        return;
    wl_cursor* cursor = nullptr;
    for (const QByteArray& name : names(m_shape)) {
        if ((cursor = wl_cursor_theme_get_cursor(loaded, name.constData())))
            break;
    }
    if (!cursor)
        cursor = wl_cursor_theme_get_cursor(loaded, "left_ptr");
    if (!cursor || cursor->image_count == 0)
        return;
    // Animated cursors (the busy ones) show their first image.
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer)
        return;
    if (!m_surface)
        m_surface = wl_compositor_create_surface(client->compositor());
    wl_surface_set_buffer_scale(m_surface, m_scale);
    wl_surface_attach(m_surface, buffer, 0, 0);
    // Damage is given in buffer pixels here, so the image's size goes in undivided. The request
    // needs wl_compositor version 4, the lowest that WaylandClient binds.
    wl_surface_damage_buffer(m_surface, 0, 0, int(image->width), int(image->height));
    wl_surface_commit(m_surface);
    // The theme gives the hotspot in pixels, the protocol wants it in surface coordinates: 10
    // pixels at scale 2 are sent as 5.
    wl_pointer_set_cursor(m_pointer, m_serial, m_surface, int(image->hotspot_x) / m_scale,
                          int(image->hotspot_y) / m_scale);
    client->flush();
}
