/*
 * Pairs each gallery section with its title by position; custom, the last case, reads "Build Your
 * Own".
 */
#include "PresetCategory.h"

#include "EnumNames.h"

namespace {
constexpr EnumNames<PresetCategory, 6> titles{
    {"Essentials", "Organize", "Productivity", "System", "Media", "Build Your Own"}};
}

QString presetCategoryTitle(PresetCategory category) { return titles.name(category); }
std::array<PresetCategory, 6> allPresetCategories() { return titles.all(); }
