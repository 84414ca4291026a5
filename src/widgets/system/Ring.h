#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

/// One figure as a ring: a 50-wide circle whose arc runs clockwise from 12 o'clock over the
/// value, the symbol or the percent in the middle, and the label and detail below it.
struct Ring final {
    double value = 0;
    QString label;
    QString detail;
    QColor color;
    std::optional<QString> symbol;

    bool operator==(const Ring&) const = default;
    /// Whether both draw the same pixels: the same arc to a sixteenth of a degree, the same
    /// texts and colours, however much the raw values differ.
    bool drawsLike(const Ring& other) const;

    static constexpr double diameter = 50;
    static constexpr double lineWidth = 6;
    static constexpr double spacing = 6;

    /// The height the ring, its label and its detail need with `base` as the view's font.
    static double height(const QFont& base);
    /// What the middle shows: the percent, or nothing under a symbol.
    QString centreText() const;
    /// Draws centred horizontally in `cell`, from its top.
    void draw(QPainter& painter, const QRectF& cell, const QFont& base, const QColor& text,
              const QColor& secondary) const;
};
