/*
 * Lets callers list the gallery's sections and turn each into its title.
 */
#pragma once

#include <QString>

#include <array>

/// Gallery sections, in declaration order.
enum class PresetCategory { essentials, organize, productivity, system, media, custom };

QString presetCategoryTitle(PresetCategory category);
std::array<PresetCategory, 6> allPresetCategories();
