#pragma once

#include "ThemeEnums.h"

#include <QColor>
#include <QRectF>

class QPainter;

/// A translucent, rounded material fill standing in for a behind-window blur: the popover
/// look for `glass` (and `liquidGlass`), the sidebar look for `frosted`, the heads-up look for
/// `dark`; light or dark with the window's appearance. A compositor that blurs what lies
/// behind makes it frosted glass; without one it is a tinted pane.
struct VisualEffectBackground final {
    MaterialStyle material = MaterialStyle::glass;
    double radius = 22;

    /// The fill colour of the material in the given appearance.
    static QColor fill(MaterialStyle material, bool dark);
    void paint(QPainter& painter, const QRectF& rect, bool dark) const;
};
