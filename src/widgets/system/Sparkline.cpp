/*
 * Turns a list of values into a filled line chart. points maps values to positions inside a box,
 * and draw shifts these to the target box, fills the area below the line and strokes the line on
 * top. For rates, which are not in 0..1, networkScale finds a common divisor and scaled applies it
 * before draw is called.
 */
#include "Sparkline.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Sparkline {

QList<QPointF> points(const QList<double>& values, double width, double height)
{
    QList<QPointF> out;
    out.reserve(values.size());
    // Three values over a width of 100 lie 50 apart. A single value would divide by 0, so the
    // divisor is at least 1 and the point lands at x = 0.
    const double step = width / double(std::max<qsizetype>(values.size() - 1, 1));
    for (qsizetype i = 0; i < values.size(); ++i) {
        double v = values.at(i);
        v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
        // y grows downwards, so 0.25 in a height of 20 gives 15.
        out.append(QPointF(step * double(i), (1.0 - v) * height));
    }
    return out;
}

QList<double> scaled(const QList<double>& values, double scale)
{
    // Written as a negation so that a NaN scale also returns the values unchanged.
    if (!(scale > 0))
        return values;
    QList<double> out;
    out.reserve(values.size());
    for (const double v : values)
        out.append(v / scale);
    return out;
}

double networkScale(const QList<double>& in, const QList<double>& out)
{
    double largest = 65536.0;
    for (const QList<double>* list : {&in, &out}) {
        for (const double v : *list) {
            // An infinite value would become the scale and flatten the finite ones to 0.
            if (std::isfinite(v))
                largest = std::max(largest, v);
        }
    }
    return largest;
}

void draw(QPainter& painter, const QRectF& box, const QList<double>& values, const QColor& colour)
{
    // The empty test also protects local.last() below.
    if (values.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    const QList<QPointF> local = points(values, box.width(), box.height());
    QPainterPath line;
    for (qsizetype i = 0; i < local.size(); ++i) {
        const QPointF p = local.at(i) + box.topLeft();
        if (i == 0)
            line.moveTo(p);
        else
            line.lineTo(p);
    }
    QPainterPath area;
    area.moveTo(box.bottomLeft());
    // connectPath joins the line to the bottom left corner within one subpath; addPath would start
    // a new one and leave the corner out of the filled shape.
    area.connectPath(line);
    area.lineTo(QPointF(box.left() + local.last().x(), box.bottom()));
    area.closeSubpath();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(box.topLeft(), box.bottomLeft());
    QColor top = colour;
    // Scales the colour's own alpha, so a colour at 0.8 starts its fade at 0.28.
    top.setAlphaF(colour.alphaF() * 0.35f);
    QColor bottom = colour;
    bottom.setAlphaF(0);
    fade.setColorAt(0, top);
    fade.setColorAt(1, bottom);
    painter.fillPath(area, fade);
    QPen pen(colour, 1.5);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter.strokePath(line, pen);
    painter.restore();
}

} // namespace Sparkline
