/*
 * Keeps one table with the name, title and symbol of each section and answers lookups from it.
 * Going from a section to its texts is an array index; going from a name to a section is a search.
 */
#include "StudioSection.h"

namespace {
struct Row {
    StudioSection section;
    const char* name;
    const char* title;
    const char* symbol;
};
// Indexed by int(section), so the rows must stand in the order of the enum: desktop is 2 and finds
// rows[2]. A new section needs its row at the matching place and a higher studioSectionCount.
constexpr Row rows[] = {
    {StudioSection::welcome, "welcome", "Welcome", "hand.wave.fill"},
    {StudioSection::gallery, "gallery", "Widget Gallery", "square.grid.3x2.fill"},
    {StudioSection::desktop, "desktop", "My Desktop", "macwindow.on.rectangle"},
    {StudioSection::organizer, "organizer", "Auto-Organize", "wand.and.stars"},
    {StudioSection::appearance, "appearance", "Appearance", "paintpalette.fill"},
    {StudioSection::profiles, "profiles", "Profiles", "rectangle.stack.fill"},
    {StudioSection::privacy, "privacy", "Privacy", "hand.raised.fill"},
    {StudioSection::general, "general", "General", "gearshape.fill"},
};
const Row& row(StudioSection section)
{
    return rows[int(section)];
}
} // namespace

std::array<StudioSection, studioSectionCount> allStudioSections()
{
    std::array<StudioSection, studioSectionCount> all{};
    for (int i = 0; i < studioSectionCount; ++i)
        all[size_t(i)] = rows[i].section;
    return all;
}

QString studioSectionTitle(StudioSection section)
{
    return QString::fromUtf8(row(section).title);
}
QString studioSectionSymbol(StudioSection section)
{
    return QString::fromUtf8(row(section).symbol);
}
QString studioSectionName(StudioSection section)
{
    return QString::fromUtf8(row(section).name);
}

std::optional<StudioSection> studioSectionFromName(const QString& name)
{
    for (const Row& r : rows) {
        // The whole name has to match: "Gallery" finds gallery, while the title "Widget Gallery"
        // finds nothing.
        if (name.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0)
            return r.section;
    }
    return std::nullopt;
}
