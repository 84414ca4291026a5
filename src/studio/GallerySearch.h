#pragma once

#include "WidgetPreset.h"

#include <QList>
#include <QString>

/// The gallery's search: presets whose title or subtitle contains the query, ignoring case and
/// diacritics, grouped by category in category order.
namespace GallerySearch {

/// `text` without diacritics, case-folded, for comparing.
QString folded(const QString& text);
bool matches(const WidgetPreset& preset, const QString& query);

struct Group {
    PresetCategory category;
    QList<WidgetPreset> presets;
    bool operator==(const Group&) const = default;
};
/// Categories without a match are left out; an empty query matches everything.
QList<Group> groups(const QList<WidgetPreset>& presets, const QString& query);

} // namespace GallerySearch
