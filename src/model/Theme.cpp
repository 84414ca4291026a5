/*
 * Builds the list of built-in themes through one helper that fills the fields in which they
 * differ. A field the helper leaves alone keeps its default from Theme, such as padding 14 and
 * opacity 1.
 */
#include "Theme.h"

namespace {
// One flag drives both shadow and border, so a theme with just one of them needs that field set
// afterwards, as the gradient colours are for "Sunset".
Theme make(const char* name, MaterialStyle material, const char* tint, double tintOpacity,
           const char* accent, double radius, FontStyle font, AppearanceMode appearance,
           bool shadowAndBorder)
{
    Theme t;
    t.name = QString::fromLatin1(name);
    t.material = material;
    t.tintHex = QString::fromLatin1(tint);
    t.tintOpacity = tintOpacity;
    t.accentHex = QString::fromLatin1(accent);
    t.cornerRadius = radius;
    t.font = font;
    t.appearance = appearance;
    t.shadow = shadowAndBorder;
    t.border = shadowAndBorder;
    return t;
}
} // namespace

QList<Theme> builtInThemes()
{
    using M = MaterialStyle;
    using F = FontStyle;
    using A = AppearanceMode;
    // Built apart from the list because make() takes no gradient colours; the other nine keep the
    // default pair.
    Theme sunset = make("Sunset", M::gradient, "#000000", 0, "#FFD60A", 24, F::rounded, A::dark, true);
    sunset.gradientA = QStringLiteral("#FF5E62");
    sunset.gradientB = QStringLiteral("#7B2FF7");
    // "Glass" repeats the defaults of Theme, so the two must change together.
    return {
        make("Glass", M::glass, "#000000", 0, "#0A84FF", 22, F::rounded, A::automatic, true),
        make("Halcyn", M::glass, "#161A4A", 0.42, "#FF9A3C", 22, F::rounded, A::dark, true),
        make("Liquid", M::liquidGlass, "#000000", 0, "#0A84FF", 26, F::rounded, A::automatic, true),
        make("Midnight", M::dark, "#0B1026", 0.45, "#7C5CFF", 22, F::rounded, A::dark, true),
        make("Paper", M::frosted, "#FFF8EC", 0.55, "#E8590C", 16, F::serif, A::light, true),
        make("Aurora", M::glass, "#0F3D3E", 0.35, "#2EE6A6", 22, F::rounded, A::dark, true),
        sunset,
        make("Graphite", M::solid, "#000000", 0, "#FF9F0A", 14, F::system, A::dark, true),
        make("Terminal", M::dark, "#000000", 0.5, "#30D158", 10, F::mono, A::dark, true),
        make("Bare", M::clear, "#000000", 0, "#FFFFFF", 22, F::rounded, A::dark, false),
    };
}
