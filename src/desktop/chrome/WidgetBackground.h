#pragma once

#include "Theme.h"

#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

/// The background of one widget by its effective material, with the tint over it: a material
/// pane, the theme's solid colour, a gradient from top-left to bottom-right, or nothing for
/// `clear` (no tint either).
struct WidgetBackground final {
    Theme theme;
    MaterialStyle material = MaterialStyle::glass;
    std::optional<QString> tintHex;
    double tintOpacity = 0;
    std::optional<QString> gradientA; // the widget's "gradA"; the theme's when none
    std::optional<QString> gradientB;

    void paint(QPainter& painter, const QRectF& rect, bool dark) const;
};
