#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;

/// A small line chart of values in 0..1: an area under the line fading from the colour at 35 %
/// to nothing, and the line itself 1.5 wide.
namespace Sparkline {

/// Point i of n in a box of `width` by `height` (y down): x = width / max(n - 1, 1) * i,
/// y = (1 - value) * height. Values outside 0..1 are limited to it so the line stays inside.
QList<QPointF> points(const QList<double>& values, double width, double height);
/// Each value divided by `scale` (values unchanged for a scale of 0 or less).
QList<double> scaled(const QList<double>& values, double scale);
/// The common scale of the two network histories: the largest value in either, at least
/// 65,536 bytes per second, so idle traffic draws flat and the curves compare.
double networkScale(const QList<double>& in, const QList<double>& out);
/// Nothing is drawn for no values.
void draw(QPainter& painter, const QRectF& box, const QList<double>& values, const QColor& colour);

} // namespace Sparkline
