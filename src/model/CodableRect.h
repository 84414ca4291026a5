#pragma once

#include <QRectF>

#include <cmath>

/// A rectangle in global screen points, origin at the bottom left of the main display, y upward.
struct CodableRect final {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + w; }
    double maxY() const { return y + h; }
    double midX() const { return x + w / 2; }
    double midY() const { return y + h / 2; }
    bool isFinite() const
    {
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h);
    }
    /// Same numbers in a QRectF; y is still upward.
    QRectF toRectF() const { return QRectF(x, y, w, h); }
    static CodableRect fromRectF(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

    // Exact comparison: a frame set to its own value is no change, any other value is.
    bool operator==(const CodableRect&) const = default;
};
