#pragma once

#include <QString>

#include <array>
#include <optional>

/// Widget background materials, in declaration order.
enum class MaterialStyle { liquidGlass, glass, frosted, dark, solid, gradient, clear };
/// Font designs.
enum class FontStyle { system, rounded, serif, mono };
/// Light, dark or following the system.
enum class AppearanceMode { automatic, light, dark };

QString materialStyleName(MaterialStyle style);
/// Display title of a material ("Smoke" for `dark`).
QString materialStyleTitle(MaterialStyle style);
std::optional<MaterialStyle> materialStyleFromName(const QString& name);
std::array<MaterialStyle, 7> allMaterialStyles();

QString fontStyleName(FontStyle style);
std::optional<FontStyle> fontStyleFromName(const QString& name);

/// `automatic` is stored as "auto".
QString appearanceModeName(AppearanceMode mode);
std::optional<AppearanceMode> appearanceModeFromName(const QString& name);
