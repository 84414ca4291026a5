/*
 * Compares folded text, so case and diacritics in either the query or the preset do not matter,
 * and keeps the given preset order inside each category.
 */
#include "GallerySearch.h"

namespace GallerySearch {

QString folded(const QString& text)
{
    // Compatibility decomposition splits an accented letter into its base and marks, and the loop
    // drops the marks: "É" becomes "E" plus an accent, then "e" after case folding.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        out.append(c);
    }
    return out.toCaseFolded();
}

bool matches(const WidgetPreset& preset, const QString& query)
{
    const QString needle = folded(query);
    // A query made only of combining marks folds to nothing and matches like an empty one.
    if (needle.isEmpty())
        return true;
    return folded(preset.title).contains(needle) || folded(preset.subtitle).contains(needle);
}

QList<Group> groups(const QList<WidgetPreset>& presets, const QString& query)
{
    QList<Group> out;
    for (PresetCategory category : allPresetCategories()) {
        Group group{category, {}};
        for (const WidgetPreset& preset : presets) {
            if (preset.category == category && matches(preset, query))
                group.presets.append(preset);
        }
        if (!group.presets.isEmpty())
            out.append(group);
    }
    return out;
}

} // namespace GallerySearch
