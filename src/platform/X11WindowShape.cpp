/*
 * Sets and reads a window's input shape through the SHAPE extension, and publishes its frame
 * margin and blur region as CARDINAL properties. The shape functions need both a connection and
 * the extension; the property functions need only the connection. Both property writers build a
 * flat list of numbers for setCardinals(), which deletes the property when the list is empty, and
 * cardinals() reads such a list back.
 */
#include "X11WindowShape.h"

#include "X11AtomCache.h"
#include "X11Desktop.h"
#include "XcbReply.h"

#include <QGuiApplication>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace X11WindowShape {
namespace {
template <typename T>
using Reply = XcbReply<T>;

using X11Desktop::connection;

using X11AtomCache::atom;

bool hasShape(xcb_connection_t* c)
{
    // xcb keeps this answer with the connection, so only the first call may wait for the server.
    // The data belongs to xcb and must not be freed, hence no Reply around it.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    return shape && shape->present;
}

void setCardinals(xcb_connection_t* c, xcb_window_t w, const QByteArray& property,
                  const QList<quint32>& values)
{
    const xcb_atom_t a = atom(c, property);
    if (values.isEmpty())
        xcb_delete_property(c, w, a);
    else
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, a, XCB_ATOM_CARDINAL, 32,
                            uint32_t(values.size()), values.constData());
    xcb_flush(c);
}
} // namespace

void setInputRegion(quint64 window, const std::optional<QRegion>& region)
{
    xcb_connection_t* c = connection();
    if (!c || !hasShape(c))
        return;
    const auto w = xcb_window_t(window);
    // No region and an empty region are opposites: XCB_NONE removes the shape, so the whole window
    // takes input, while zero rectangles leave it taking none.
    if (!region) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, w, 0, 0, XCB_NONE);
    } else {
        QList<xcb_rectangle_t> rects;
        for (const QRect& r : *region)
            rects.append(
                {int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
        // SET replaces the earlier shape instead of adding to it, and UNSORTED promises the server
        // nothing about the order of the rectangles.
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, w,
                             0, 0, uint32_t(rects.size()), rects.constData());
    }
    xcb_flush(c);
}

QRegion inputRegion(quint64 window)
{
    xcb_connection_t* c = connection();
    QRegion out;
    if (!c || !hasShape(c))
        return out;
    Reply<xcb_shape_get_rectangles_reply_t> reply(xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, xcb_window_t(window), XCB_SHAPE_SK_INPUT), nullptr));
    if (!reply)
        return out;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
    const int n = xcb_shape_get_rectangles_rectangles_length(reply.get());
    for (int i = 0; i < n; ++i)
        out += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    return out;
}

void setFrameExtents(quint64 window, const QMargins& m)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    QList<quint32> values;
    // The property's order is left, right, top, bottom, unlike the QMargins constructor:
    // QMargins(10, 8, 14, 12) becomes 10, 14, 8, 12.
    if (!m.isNull())
        values = {quint32(m.left()), quint32(m.right()), quint32(m.top()), quint32(m.bottom())};
    setCardinals(c, xcb_window_t(window), "_GTK_FRAME_EXTENTS", values);
}

void setBlurRegion(quint64 window, const QRegion& region)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // The property present but empty means "blur the whole window": no region, no property.
    QList<quint32> values;
    // Four numbers for each rectangle, end to end: 200x40 at (0, 0) and 100x60 at (0, 40) give 0,
    // 0, 200, 40, 0, 40, 100, 60.
    for (const QRect& r : region)
        values << quint32(r.x()) << quint32(r.y()) << quint32(r.width()) << quint32(r.height());
    setCardinals(c, xcb_window_t(window), "_KDE_NET_WM_BLUR_BEHIND_REGION", values);
}

std::optional<QList<quint32>> cardinals(quint64 window, const QByteArray& property)
{
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, xcb_window_t(window), atom(c, property), XCB_ATOM_CARDINAL, 0, 4096),
        nullptr));
    // An unset property still gets a reply, with type XCB_NONE, so testing the pointer alone would
    // not tell it from an empty list.
    if (!reply || reply->type == XCB_NONE || reply->format != 32)
        return std::nullopt;
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    // Copies the values, so the list does not depend on the reply's buffer.
    return QList<quint32>(data, data + n);
}

} // namespace X11WindowShape
