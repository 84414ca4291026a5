#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

/// A picture over the background: scaled to fill the widget and cropped, blurred by `blur`
/// points, under a black veil of `dim` opacity, clipped to the rounded rectangle.
struct ImageBackground final {
    QString path;
    double blur = 0;
    double dim = 0.25;
    double radius = 22;

    /// The picture as it is drawn at `size` points and `ratio` device pixels per point, without
    /// the veil: filled, cropped and blurred. A null image in gives a null image out.
    QImage render(const QImage& picture, const QSize& size, double ratio) const;
    /// Draws a rendered picture and the veil; a render of another size fills the rectangle
    /// (scaled, the middle kept).
    void paint(QPainter& painter, const QRectF& rect, const QImage& rendered) const;

    /// A box blur of three passes (close to a Gaussian of the same radius), in pixels.
    static QImage blurred(const QImage& image, double radius);
};
