#pragma once

#include <QByteArrayList>
#include <QPoint>

#include <map>

struct wl_pointer;
struct wl_surface;
struct wl_cursor_theme;
class QWidget;

/// The cursor image over our layer surfaces. A compositor shows no cursor (or a stale one) over
/// a surface whose client sets none, and forgets what was set at every enter, so the image is
/// set anew on each enter and whenever the shape the widget under the pointer asks for
/// changes. Images come from the user's cursor theme (XCURSOR_THEME, XCURSOR_SIZE), loaded at
/// the output's scale and shown on a surface of that buffer scale.
class PointerCursor final {
public:
    PointerCursor() = default;
    ~PointerCursor();
    PointerCursor(const PointerCursor&) = delete;
    PointerCursor& operator=(const PointerCursor&) = delete;

    /// The pointer entered one of our surfaces (of output scale `scale`) with `serial`.
    void entered(wl_pointer* pointer, quint32 serial, int scale, Qt::CursorShape shape);
    /// Shows `shape`, if it is not shown already, until the pointer leaves.
    void show(Qt::CursorShape shape);
    void left() { m_pointer = nullptr; }

    /// The theme's names for `shape`, best first; the arrow's for shapes without a name.
    static QByteArrayList names(Qt::CursorShape shape);
    /// The shape Qt would show over `window` at `local` (window coordinates): the application's
    /// override cursor, else the cursor of the enabled widget under the point.
    static Qt::CursorShape shapeAt(QWidget* window, QPoint local);

private:
    wl_cursor_theme* theme();
    void apply();

    wl_pointer* m_pointer = nullptr;
    quint32 m_serial = 0;
    int m_scale = 1;
    Qt::CursorShape m_shape = Qt::ArrowCursor;
    bool m_shown = false;
    wl_surface* m_surface = nullptr;
    std::map<int, wl_cursor_theme*> m_themes; // by scale
};
