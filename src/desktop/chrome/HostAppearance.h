#pragma once

#include "Theme.h"
#include "WidgetKind.h"

#include <QColor>
#include <QString>

class WidgetModel;

/// What the chrome draws for one widget: the theme combined with the widget's own overrides.
/// A configuration entry that is missing or of another type counts as absent; numbers that are
/// not finite count as their defaults, finite ones are limited to their ranges.
struct HostAppearance final {
    MaterialStyle material = MaterialStyle::glass;
    QString tintHex;          // empty: no tint
    double tintOpacity = 0;
    QString gradientA;        // effective first and second gradient colours
    QString gradientB;
    QString solidHex;
    double cornerRadius = 22;
    double padding = 14;
    QString bgImage;          // empty: no picture
    double bgBlur = 0;        // 0 ... 30 points
    double bgDim = 0.25;      // 0 ... 0.8
    bool locked = false;
    bool border = true;       // the hairline border is drawn
    bool contentShadow = false; // the content casts a drop shadow (material `clear`)
    double opacity = 1;
    FontStyle font = FontStyle::rounded;
    QString accentHex;

    bool operator==(const HostAppearance&) const = default;

    /// The effective values of `model` under `theme`.
    static HostAppearance of(const Theme& theme, const WidgetModel& model);
    /// Padding by kind: none for zones, web pages and photos, which fill the widget.
    static double paddingFor(WidgetKind kind, const Theme& theme);
    /// Whether the tint is drawn at all: a material other than `clear`, a tint text and an
    /// opacity above zero.
    bool drawsTint() const;
};

/// The look of the window: dark or light text and controls. `light` and `dark` are the theme's
/// word; `automatic` follows what lies behind the text where the chrome knows it (the solid
/// colour, the gradient's two colours, a picture under its black veil) and the system's look
/// over the translucent materials. The heads-up material is always dark.
bool isDarkAppearance(AppearanceMode mode, const HostAppearance& appearance);
