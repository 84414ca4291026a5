#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

/// One figure as a bar: the label in a 30-wide column, a 6-high capsule track with the value's
/// share filled, and the text in a 64-wide column.
struct Bar final {
    QString label;
    double value = 0;
    QString text;
    QColor color;

    bool operator==(const Bar&) const = default;

    static constexpr double labelWidth = 30;
    static constexpr double textWidth = 64;
    static constexpr double trackHeight = 6;
    static constexpr double spacing = 8;

    static double height(const QFont& base);
    /// The filled width for a track `trackWidth` wide.
    double filledWidth(double trackWidth) const;
    void draw(QPainter& painter, const QRectF& row, const QFont& base, const QColor& primary,
              const QColor& secondary) const;
};
