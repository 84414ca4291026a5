/*
 * Paints a widget's background in two steps: a base chosen by the material, then an optional tint
 * over the same rounded shape. The glass-like materials are handed to VisualEffectBackground with
 * the theme's corner radius, so base and tint share one outline.
 */
#include "WidgetBackground.h"

#include "Colour.h"
#include "VisualEffectBackground.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
QColor colourOf(const QString& text)
{
    const Rgb c = parseColour(text);
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b));
}
} // namespace

void WidgetBackground::paint(QPainter& painter, const QRectF& rect, bool dark) const
{
    const double radius = theme.cornerRadius;
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    switch (material) {
    case MaterialStyle::clear:
        // Returns instead of breaking, which also skips the tint below.
        return;
    case MaterialStyle::solid:
        painter.fillPath(shape, colourOf(theme.solidHex));
        break;
    case MaterialStyle::gradient: {
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        // Each end falls back to the theme by itself, so a widget may override one colour and keep
        // the other.
        gradient.setColorAt(0, colourOf(gradientA.value_or(theme.gradientA)));
        gradient.setColorAt(1, colourOf(gradientB.value_or(theme.gradientB)));
        painter.fillPath(shape, gradient);
        break;
    }
    case MaterialStyle::liquidGlass:
    case MaterialStyle::glass:
    case MaterialStyle::frosted:
    case MaterialStyle::dark:
        VisualEffectBackground{material, radius}.paint(painter, rect, dark);
        break;
    }
    if (tintHex && !tintHex->isEmpty() && tintOpacity > 0) {
        QColor tint = colourOf(*tintHex);
        // setAlphaF takes 0 to 1, so a tint opacity of 1.4 is drawn as 1; zero and below were
        // ruled out above.
        tint.setAlphaF(float(std::min(1.0, tintOpacity)));
        painter.fillPath(shape, tint);
    }
}
