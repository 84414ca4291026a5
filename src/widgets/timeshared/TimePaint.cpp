/*
 * These helpers derive colours and fonts from a widget's palette and font, then measure and paint
 * short texts, pills and symbol buttons with them. The colour functions build on one another:
 * secondary() fades primary(), and drawTitle() takes its text colour from secondary(). Measuring
 * and drawing come in pairs that have to agree, as fittedSize() measures with sized() and the two
 * digit functions share digitCell(). Nothing is kept between calls, so each result follows the
 * palette and font of that moment.
 */
#include "TimePaint.h"

#include "symbols/FontDesign.h"
#include "symbols/SymbolFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace TimePaint {

QColor primary(const QWidget& view)
{
    return view.palette().color(QPalette::WindowText);
}

QColor secondary(const QWidget& view)
{
    return faded(primary(view), 0.6);
}

// The search starts at the parent, so the view's own class doesn't count. The match is by class
// name through the meta-object, which also accepts subclasses and needs no include; renaming that
// class would silently send every view to the fallback.
QColor accent(const QWidget& view, const QColor& fallback)
{
    // Inside the chrome the palette carries the theme's accent and follows its changes.
    for (const QWidget* w = view.parentWidget(); w; w = w->parentWidget()) {
        if (w->inherits("WidgetHost"))
            return view.palette().color(QPalette::Highlight);
    }
    // An invalid colour as `fallback` means the caller has none, and the palette's highlight is
    // used after all.
    return fallback.isValid() ? fallback : view.palette().color(QPalette::Highlight);
}

QColor onFill(const QColor& fill)
{
    // Relative luminance with the sRGB weights; above about 0.6 white text loses its contrast.
    const double luminance = 0.2126 * fill.redF() + 0.7152 * fill.greenF() + 0.0722 * fill.blueF();
    // Pure yellow gives 0.2126 + 0.7152 = 0.93 and gets the dark colour; pure red gives 0.21 and
    // gets white.
    return luminance > 0.6 ? QColor(0, 0, 0, 220) : QColor(Qt::white);
}

// The alpha multiplies what the colour already has: a colour at 0.5 faded by 0.6 ends at 0.3. The
// clamp keeps the product in the range setAlphaF() accepts.
QColor faded(QColor colour, double alpha)
{
    colour.setAlphaF(float(std::clamp(colour.alphaF() * alpha, 0.0, 1.0)));
    return colour;
}

QFont sized(const QFont& base, double pixels, QFont::Weight weight)
{
    QFont f = base;
    // The floor of one pixel keeps the size positive, since Qt rejects point sizes of zero or
    // less.
    f.setPointSizeF(FontDesign::pointSizeFor(std::max(1.0, pixels)));
    f.setWeight(weight);
    return f;
}

QFont rounded(double pixels, QFont::Weight weight)
{
    return FontDesign::font(FontStyle::rounded, std::max(1.0, pixels), weight);
}

// Shrinks in proportion, then measures again. With 20 pixels, a width of 80 and a natural advance
// of 100, the first guess is 16; if that still measures 84, the size becomes 16 * 80 / 84, about
// 15.2. The minimum wins over the fit, so at `pixels * minimumScale` the text may still be wider
// than `width`.
double fittedSize(const QFont& font, const QString& text, double pixels, double width,
                  double minimumScale)
{
    if (text.isEmpty() || width <= 0)
        return pixels;
    const double natural =
        QFontMetricsF(sized(font, pixels, QFont::Weight(font.weight()))).horizontalAdvance(text);
    if (natural <= width)
        return pixels;
    // Advances grow almost linearly with the size; one correction step absorbs hinting.
    double size = std::max(pixels * minimumScale, pixels * width / natural);
    const double again =
        QFontMetricsF(sized(font, size, QFont::Weight(font.weight()))).horizontalAdvance(text);
    if (again > width)
        size = std::max(pixels * minimumScale, size * width / again);
    return size;
}

namespace {
double digitCell(const QFontMetricsF& metrics)
{
    double cell = 0;
    for (char c = '0'; c <= '9'; ++c)
        cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(c)));
    return cell;
}
} // namespace

// Has to advance exactly as drawMonoDigits() does, or text placed by this width ends up off its
// mark. With digit cells of 8 and a colon of 4, "12:05" measures 36.
double monoDigitWidth(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const double cell = digitCell(metrics);
    double w = 0;
    for (const QChar c : text)
        w += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return w;
}

void drawMonoDigits(QPainter& painter, const QFont& font, const QString& text, double x,
                    double baseline)
{
    const QFontMetricsF metrics(font);
    const double cell = digitCell(metrics);
    painter.setFont(font);
    for (const QChar c : text) {
        const double advance = metrics.horizontalAdvance(c);
        if (c.isDigit()) {
            // A narrow digit is centred in its cell: an advance of 6 in a cell of 8 starts 1 pixel
            // in.
            painter.drawText(QPointF(x + (cell - advance) / 2, baseline), QString(c));
            x += cell;
        } else {
            painter.drawText(QPointF(x, baseline), QString(c));
            x += advance;
        }
    }
}

void drawPill(QPainter& painter, const QRectF& rect, const QString& label, const QColor& fill,
              const QColor& fg, const QFont& font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Half the height as radius turns both ends into semicircles.
    const double r = rect.height() / 2;
    painter.drawRoundedRect(rect, r, r);
    painter.setFont(font);
    // The fill needed no pen, but text is drawn with the pen, so it is set only now.
    painter.setPen(fg);
    painter.drawText(rect, Qt::AlignCenter, label);
    painter.restore();
}

void drawRoundButton(QPainter& painter, const QRectF& rect, const QString& symbol,
                     const QColor& fill, const QColor& fg, double symbolSize)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(rect);
    SymbolFont::draw(painter, rect, symbol, fg, symbolSize);
    painter.restore();
}

} // namespace TimePaint

namespace TimePaint {

double drawTitle(QPainter& painter, const QWidget& view, const QRectF& area, const QString& text,
                 const QString& symbol, const QColor& accentColour)
{
    QFont f = view.font();
    f.setPixelSize(10);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    const QFontMetricsF metrics(f);
    // At least 12 pixels, so the symbol's box fits even when the font is lower.
    const double h = std::max(metrics.height(), 12.0);
    double x = area.left();
    if (!symbol.isEmpty()) {
        SymbolFont::draw(painter, QRectF(x, area.top(), 12, h), symbol, accentColour, 12,
                         Qt::AlignLeft | Qt::AlignVCenter);
        x += 12 + 5;
    }
    painter.save();
    painter.setFont(f);
    painter.setPen(secondary(view));
    // The text gets what the symbol leaves: in an area 100 wide, it starts at 17 and has 83.
    // Eliding uses the metrics of the same spaced bold font and the upper-case text, so the cut
    // matches what is drawn.
    const QRectF line(x, area.top(), area.right() - x, h);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text.toUpper(), Qt::ElideRight, line.width()));
    painter.restore();
    return h;
}

} // namespace TimePaint
