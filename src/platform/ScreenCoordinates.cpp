#include "ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

namespace ScreenCoordinates {

CodableRect fromQt(const QRectF& r, double firstScreenHeight)
{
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

} // namespace ScreenCoordinates
