/*
 * Turns the label's stored strings into Qt weights, alignments and colours, and finds the pixel
 * size at which its text fits an area. The mappings are lookups with a fallback for unknown input.
 * The fitting measures wrapped text at trial sizes, and nothing is kept between calls.
 */
#include "LabelStyle.h"

#include "Colour.h"

#include <QFontMetricsF>

#include <limits>

namespace LabelStyle {

QFont::Weight weight(const QString& text)
{
    if (text == QLatin1String("light"))
        return QFont::Light;
    if (text == QLatin1String("regular"))
        return QFont::Normal;
    if (text == QLatin1String("black"))
        return QFont::Black;
    return QFont::Bold;
}

Qt::Alignment alignment(const QString& text)
{
    if (text == QLatin1String("left"))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (text == QLatin1String("right"))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

QColor colour(const QString& hex, const QColor& automatic)
{
    if (hex.isEmpty())
        return automatic;
    const Rgb c = parseColour(hex);
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b));
}

namespace {
bool fits(const QString& text, QFont font, const QSizeF& area, double pixels)
{
    font.setPixelSize(std::max(1, int(pixels)));
    const QFontMetricsF metrics(font);
    // The rectangle is practically unlimited in height, so text wraps at the area's width and
    // reports its full height; a single long word can still come out too wide.
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, area.width(), std::numeric_limits<int>::max() / 4.0),
                             Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return bounds.width() <= area.width() + 0.5 && bounds.height() <= area.height() + 0.5;
}
} // namespace

double fittedPixels(const QString& text, const QFont& font, const QSizeF& area, double pixels)
{
    const double lowest = std::max(1.0, pixels * minimumScale);
    if (text.isEmpty() || area.isEmpty() || fits(text, font, area, pixels))
        return pixels;
    if (!fits(text, font, area, lowest))
        return lowest;
    // Whole pixel sizes: the largest that fits.
    int low = int(lowest);  // fits
    int high = int(pixels); // does not
    // With pixels 40, the range 8 to 40 tries 24 first, then 16 or 32, until low and high are
    // neighbours.
    while (high - low > 1) {
        const int mid = (low + high) / 2;
        if (fits(text, font, area, mid))
            low = mid;
        else
            high = mid;
    }
    // Truncation can leave low under the limit: pixels 43 gives lowest 8.6 and low 8, so 8.6 is
    // returned.
    return std::max(lowest, double(low));
}

} // namespace LabelStyle
