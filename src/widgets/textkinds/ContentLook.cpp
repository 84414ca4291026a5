/*
 * Derives colours and fonts from a widget's palette and font, and draws symbols and content with
 * faded edges. Nothing is cached: each call reads the widget anew, so a changed palette shows at
 * the next painting. The weaker text colours all go through `faint`, which starts from `primary`.
 */
#include "ContentLook.h"

#include "symbols/FontDesign.h"
#include "symbols/SymbolFont.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ContentLook {

QColor primary(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

QColor secondary(const QWidget* widget)
{
    return faint(widget, 0.6);
}

QColor tertiary(const QWidget* widget)
{
    return faint(widget, 0.3);
}

QColor faint(const QWidget* widget, double opacity)
{
    QColor c = primary(widget);
    // Scales the alpha the text colour already has instead of replacing it: 0.8 at an opacity of
    // 0.6 gives 0.48.
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

QColor accent(const QWidget* widget)
{
    return widget->palette().color(QPalette::Highlight);
}

QColor onAccent(const QColor& accent)
{
    // Relative luminance of the sRGB colour, each channel linearised.
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(accent.redF()) + 0.7152 * linear(accent.greenF()) +
                             0.0722 * linear(accent.blueF());
    // Pure yellow has a luminance of 0.2126 + 0.7152 = 0.93 and gets the dark colour; pure blue
    // has 0.07 and gets white.
    return luminance > 0.45 ? QColor(0, 0, 0, 215) : QColor(Qt::white);
}

QFont font(const QWidget* widget, double pixels, QFont::Weight weight)
{
    QFont f = widget->font();
    // Qt takes pixel sizes above 0 only, so tiny results become 1; 12.5 rounds to 13.
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setWeight(weight);
    return f;
}

QFont rounded(const QWidget* widget, double pixels, QFont::Weight weight)
{
    QFont f = font(widget, pixels, weight);
    if (const QString family = FontDesign::roundedFamily(); !family.isEmpty())
        f.setFamilies({family});
    return f;
}

void symbol(QPainter& painter, const QRectF& rect, const QString& name, const QColor& colour,
            double size)
{
    SymbolFont::draw(painter, rect, name, colour, size, Qt::AlignCenter);
}

void paintFaded(const QWidget* widget, QPainter& target, const QRectF& area, bool fadeTop,
                bool fadeBottom, const std::function<void(QPainter&)>& paint, double fade)
{
    // Without a fade the content is painted directly, which saves the layer.
    if (!fadeTop && !fadeBottom) {
        paint(target);
        return;
    }
    // The layer has the widget's size in device pixels and carries the ratio, so `paint` works in
    // widget coordinates and stays sharp on a scaled screen.
    const qreal ratio = widget->devicePixelRatioF();
    QImage layer(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        // The braces end this painter before the layer is drawn onto the target.
        QPainter p(&layer);
        p.setRenderHints(target.renderHints());
        paint(p);
        // Keep the layer where the gradient is opaque, fade it where it is clear.
        const double h = area.height();
        // The share of the height that one fade takes: 16 of 200 gives 0.08. The limit of 0.5
        // keeps the two fades from crossing in a low area, where 16 of 20 would give 0.8.
        const double part = std::clamp(fade / std::max(1.0, h), 0.0, 0.5);
        QLinearGradient mask(0, area.top(), 0, area.bottom());
        mask.setColorAt(0, fadeTop ? Qt::transparent : Qt::black);
        mask.setColorAt(part, Qt::black);
        mask.setColorAt(1 - part, Qt::black);
        mask.setColorAt(1, fadeBottom ? Qt::transparent : Qt::black);
        // This mode multiplies the layer by the mask's alpha, so the mask's black never shows.
        // What `paint` draws outside `area` is not masked.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(area, mask);
    }
    target.drawImage(QPointF(0, 0), layer);
}

} // namespace ContentLook
