#include "ContentLook.h"

#include "symbols/FontDesign.h"
#include "symbols/SymbolFont.h"

#include <QPainter>
#include <QWidget>

namespace ContentLook {

QColor primary(const QWidget* widget) { return widget->palette().color(QPalette::WindowText); }

QColor secondary(const QWidget* widget) { return faint(widget, 0.6); }

QColor tertiary(const QWidget* widget) { return faint(widget, 0.3); }

QColor faint(const QWidget* widget, double opacity)
{
    QColor c = primary(widget);
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

QColor accent(const QWidget* widget) { return widget->palette().color(QPalette::Highlight); }

QFont font(const QWidget* widget, double pixels, QFont::Weight weight)
{
    QFont f = widget->font();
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

} // namespace ContentLook
