/*
 * Resolves what one widget looks like from the theme and the entries in its model.
 * HostAppearance::of fills the result, with a widget's entry going before the theme's value where
 * both exist, and settles the material early because the border and content shadow depend on it.
 * isDarkAppearance takes the finished result and chooses dark or light, asking the system's scheme
 * only when nothing else has decided.
 */
#include "HostAppearance.h"

#include "AppStore.h"
#include "ColorScheme.h"
#include "Colour.h" // WidgetModel.h needs the complete type
#include "WidgetModel.h"


double HostAppearance::paddingFor(WidgetKind kind, const Theme& theme)
{
    switch (kind) {
    case WidgetKind::zone:
    case WidgetKind::web:
    case WidgetKind::photo:
        return 0;
    default:
        return theme.padding;
    }
}

HostAppearance HostAppearance::of(const Theme& theme, const WidgetModel& model)
{
    HostAppearance a;
    a.material = materialStyleFromName(model.text(QStringLiteral("material"))).value_or(theme.material);
    const QString tint = model.text(QStringLiteral("tintHex"));
    // Colour and opacity change together: a widget with its own tint gets 0.45 when it names no
    // opacity, not the theme's value, and an opacity without a tint is ignored.
    if (!tint.isEmpty()) {
        a.tintHex = tint;
        a.tintOpacity = model.clampedNumber(QStringLiteral("tintOpacity"), 0.45, 0, 1);
    } else {
        a.tintHex = theme.tintHex;
        a.tintOpacity = theme.tintOpacity;
    }
    const QString gradA = model.text(QStringLiteral("gradA"));
    const QString gradB = model.text(QStringLiteral("gradB"));
    a.gradientA = gradA.isEmpty() ? theme.gradientA : gradA;
    a.gradientB = gradB.isEmpty() ? theme.gradientB : gradB;
    a.solidHex = theme.solidHex;
    a.cornerRadius = theme.cornerRadius;
    a.padding = paddingFor(model.kind(), theme);
    a.bgImage = model.text(QStringLiteral("bgImage"));
    a.bgBlur = model.clampedNumber(QStringLiteral("bgBlur"), 0, 0, 30);
    a.bgDim = model.clampedNumber(QStringLiteral("bgDim"), 0.25, 0, 0.8);
    a.locked = model.boolean(QStringLiteral("locked"), false);
    // Tests the resolved material, so a widget that overrides it with clear loses the border even
    // under a theme that asks for one.
    a.border = a.material != MaterialStyle::clear && theme.border;
    a.contentShadow = a.material == MaterialStyle::clear;
    a.opacity = theme.opacity;
    a.font = theme.font;
    a.accentHex = theme.accentHex;
    return a;
}

bool HostAppearance::drawsTint() const
{
    return material != MaterialStyle::clear && !tintHex.isEmpty() && tintOpacity > 0;
}

namespace {
double luminance(const QString& colour)
{
    const Rgb c = parseColour(colour);
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}
} // namespace

bool isDarkAppearance(AppearanceMode mode, const HostAppearance& appearance)
{
    // The heads-up material is dark whatever the theme asks, like the panels it imitates.
    if (appearance.material == MaterialStyle::dark)
        return true;
    switch (mode) {
    case AppearanceMode::light:
        return false;
    case AppearanceMode::dark:
        return true;
    case AppearanceMode::automatic:
        break;
    }
    if (!appearance.bgImage.isEmpty())
        return true;
    if (appearance.material == MaterialStyle::solid)
        return luminance(appearance.solidHex) < 0.5;
    // Colours with luminances 0.2 and 0.7 average 0.45, which counts as dark; exactly 0.5 is
    // light.
    if (appearance.material == MaterialStyle::gradient)
        return (luminance(appearance.gradientA) + luminance(appearance.gradientB)) / 2 < 0.5;
    return ColorScheme::shared().prefersDark();
}
