/*
 * Flips rectangles between Qt's y-down and the program's y-up coordinates, and separately maps
 * device pixels to Qt's logical ones. A round trip through the flip needs the same height both
 * ways. The pixel mapping works on a list of ScreenScale: nativeRect() rebuilds each screen's
 * device rectangle, screenFor() picks the screen, and scaled() divides around that screen's
 * top-left corner.
 */
#include "ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <limits>

namespace ScreenCoordinates {

CodableRect fromQt(const QRectF& r, double firstScreenHeight)
{
    // The new y is the bottom edge: with height 1080, a rectangle at y 100 and 200 high gets 1080
    // - 300 = 780.
    return {r.x(), firstScreenHeight - (r.y() + r.height()), r.width(), r.height()};
}

QRectF toQt(const CodableRect& r, double firstScreenHeight)
{
    return QRectF(r.x, firstScreenHeight - (r.y + r.h), r.w, r.h);
}

std::optional<double> firstScreenHeight()
{
    if (!qGuiApp)
        return std::nullopt;
    const auto screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first()->geometry().height();
}

std::optional<CodableRect> mainVisibleFrame()
{
    const auto height = firstScreenHeight();
    QScreen* main = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!height || !main)
        return std::nullopt;
    return fromQt(main->availableGeometry(), *height);
}

QList<ScreenScale> screenScales()
{
    QList<ScreenScale> out;
    if (!qGuiApp)
        return out;
    for (const QScreen* screen : QGuiApplication::screens())
        out.append({screen->geometry(), screen->devicePixelRatio()});
    return out;
}

namespace {
QRect nativeRect(const ScreenScale& s)
{
    return QRect(s.geometry.topLeft(), QSize(int(std::lround(s.geometry.width() * s.ratio)),
                                             int(std::lround(s.geometry.height() * s.ratio))));
}

/// The screen holding the point, else the nearest one; nothing without screens.
const ScreenScale* screenFor(QPointF p, const QList<ScreenScale>& screens)
{
    const ScreenScale* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const ScreenScale& s : screens) {
        const QRectF r = nativeRect(s);
        // Zero when the point lies within the horizontal span, else the distance to the nearer
        // edge.
        const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
        const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
        const double distance = std::hypot(dx, dy);
        // The comparison is strict, so a point on a shared edge stays with the screen listed
        // first.
        if (distance < bestDistance) {
            best = &s;
            bestDistance = distance;
        }
    }
    return best;
}

QPointF scaled(QPointF native, const ScreenScale* s)
{
    if (!s || s->ratio <= 0)
        return native;
    const QPointF origin = s->geometry.topLeft();
    // With origin x 1920 and ratio 2, native x 2120 gives 1920 + 200 / 2 = 2020.
    return origin + (native - origin) / s->ratio;
}
} // namespace

QList<QRect> nativeRects(const QList<ScreenScale>& screens)
{
    QList<QRect> out;
    for (const ScreenScale& s : screens)
        out.append(nativeRect(s));
    return out;
}

QPointF fromNative(QPointF native, const QList<ScreenScale>& screens)
{
    return scaled(native, screenFor(native, screens));
}

QRectF fromNative(const QRectF& native, const QList<ScreenScale>& screens)
{
    // One screen scales both corners, so a rectangle spanning two screens isn't distorted by two
    // ratios.
    const ScreenScale* s = screenFor(native.center(), screens);
    return QRectF(scaled(native.topLeft(), s), scaled(native.bottomRight(), s))
        .normalized();
}

} // namespace ScreenCoordinates
