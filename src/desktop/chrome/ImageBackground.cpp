/*
 * Prepares a background picture at device pixel size and draws it. render scales, crops and blurs
 * into an image that can be kept, and paint puts that image and the veil on screen without
 * blurring again. The box pass works on rows only, so blurred transposes the image to reach the
 * columns.
 */
#include "ImageBackground.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>


namespace {
// One horizontal box pass over premultiplied ARGB rows, radius r, edges clamped.
void boxPass(const QImage& in, QImage& out, int r)
{
    // The two images must differ: a pixel leaving the window is read after its place in the output
    // was written.
    const int w = in.width();
    const int h = in.height();
    const int window = 2 * r + 1;
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        int a = 0, rr = 0, g = 0, b = 0;
        // The sum is built once per row and then slides, so the cost per pixel does not grow with
        // r. With r = 1 and a row 10, 20, 60 the first sum is 10 + 10 + 20 = 40, giving 13;
        // dropping 10 and adding 60 makes 90, giving 30.
        for (int i = -r; i <= r; ++i) {
            const QRgb p = src[std::clamp(i, 0, w - 1)];
            a += qAlpha(p), rr += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        for (int x = 0; x < w; ++x) {
            dst[x] = qRgba(rr / window, g / window, b / window, a / window);
            const QRgb leaving = src[std::clamp(x - r, 0, w - 1)];
            const QRgb entering = src[std::clamp(x + r + 1, 0, w - 1)];
            a += qAlpha(entering) - qAlpha(leaving);
            rr += qRed(entering) - qRed(leaving);
            g += qGreen(entering) - qGreen(leaving);
            b += qBlue(entering) - qBlue(leaving);
        }
    }
}

QImage transposed(const QImage& image)
{
    // A quarter turn followed by a horizontal mirror swaps x and y, so applying this twice
    // restores the orientation.
    QTransform t;
    t.rotate(90);
    return image.transformed(t).mirrored(true, false);
}
} // namespace

QImage ImageBackground::blurred(const QImage& image, double radius)
{
    if (image.isNull() || radius < 0.5)
        return image;
    // Three box passes of this size approximate a Gaussian whose reach is `radius`.
    const int r = std::max(1, int(std::lround(radius / 3.0 * 1.7)));
    // boxPass needs 32-bit pixels, and premultiplied colour keeps transparent pixels from tinting
    // their neighbours.
    QImage work = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage tmp(work.size(), work.format());
    for (int axis = 0; axis < 2; ++axis) {
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(work, tmp, r);
            std::swap(work, tmp);
        }
        // Width and height trade places here, so the scratch image is made anew to match.
        work = transposed(work);
        tmp = QImage(work.size(), work.format());
    }
    return work;
}

QImage ImageBackground::render(const QImage& picture, const QSize& size, double ratio) const
{
    if (picture.isNull() || size.isEmpty())
        return {};
    const QSize pixels = (QSizeF(size) * ratio).toSize().expandedTo(QSize(1, 1));
    const QImage filled =
        picture.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // A 400 by 400 picture for 300 by 150 pixels is scaled to 300 by 300 and cropped from y 75.
    const QRect crop((filled.width() - pixels.width()) / 2,
                     (filled.height() - pixels.height()) / 2, pixels.width(), pixels.height());
    QImage result = blurred(filled.copy(crop), blur * ratio);
    result.setDevicePixelRatio(ratio);
    return result;
}

void ImageBackground::paint(QPainter& painter, const QRectF& rect, const QImage& rendered) const
{
    if (rendered.isNull())
        return;
    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    painter.setClipPath(shape, Qt::IntersectClip);
    // A render made for another size (while the new one is made) fills the rectangle the way
    // the picture does: scaled to fill, the middle kept.
    const QSizeF pixels = rendered.size();
    // The smaller ratio keeps the source inside the image: a 600 by 300 render on a 300 by 300
    // rectangle gives scale 1 and a source starting at x 150.
    const double scale = std::min(pixels.width() / rect.width(), pixels.height() / rect.height());
    const QSizeF part(rect.width() * scale, rect.height() * scale);
    const QRectF source(
        QPointF((pixels.width() - part.width()) / 2, (pixels.height() - part.height()) / 2), part);
    painter.drawImage(rect, rendered, source);
    if (dim > 0)
        painter.fillRect(rect, QColor(0, 0, 0, int(std::lround(255 * std::min(dim, 1.0)))));
    painter.restore();
}
