/*
 * Maps the theme enums to names and back through fixed tables, with a second table for the display
 * titles of materials.
 */
#include "ThemeEnums.h"

#include "EnumNames.h"

namespace {
// Entries stand in the enum's declaration order: `dark` is value 3, so it is "dark" here and
// "Smoke" in the titles. Reordering the enum means reordering both tables.
constexpr EnumNames<MaterialStyle, 7> materials{
    {"liquidGlass", "glass", "frosted", "dark", "solid", "gradient", "clear"}};
constexpr EnumNames<MaterialStyle, 7> materialTitles{
    {"Liquid Glass", "Glass", "Frosted", "Smoke", "Solid", "Gradient", "Clear"}};
constexpr EnumNames<FontStyle, 4> fonts{{"system", "rounded", "serif", "mono"}};
constexpr EnumNames<AppearanceMode, 3> appearances{{"auto", "light", "dark"}};
} // namespace

QString materialStyleName(MaterialStyle style) { return materials.name(style); }
QString materialStyleTitle(MaterialStyle style) { return materialTitles.name(style); }
// Searches the names, not the titles, so "Smoke" is not an entry here.
std::optional<MaterialStyle> materialStyleFromName(const QString& name)
{
    return materials.value(name);
}
std::array<MaterialStyle, 7> allMaterialStyles() { return materials.all(); }

QString fontStyleName(FontStyle style) { return fonts.name(style); }
std::optional<FontStyle> fontStyleFromName(const QString& name) { return fonts.value(name); }

QString appearanceModeName(AppearanceMode mode) { return appearances.name(mode); }
std::optional<AppearanceMode> appearanceModeFromName(const QString& name)
{
    return appearances.value(name);
}
