#pragma once

#include <QString>

#include <array>
#include <optional>

/// The sections of Studio's sidebar, in order.
enum class StudioSection {
    welcome,
    gallery,
    desktop,
    organizer,
    appearance,
    profiles,
    privacy,
    general
};

inline constexpr int studioSectionCount = 8;

std::array<StudioSection, studioSectionCount> allStudioSections();
QString studioSectionTitle(StudioSection section);
QString studioSectionSymbol(StudioSection section);
/// The case name, as the command line names it ("welcome", "gallery", …).
QString studioSectionName(StudioSection section);
/// A case name, ignoring case; nothing for another text.
std::optional<StudioSection> studioSectionFromName(const QString& name);
