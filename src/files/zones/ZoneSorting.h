#pragma once

#include "FileEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

/// How a zone orders its files: its "sort", "foldersFirst" and "order" values.
struct ZoneSort final {
    /// "name" (also any unrecognised value), "date", "kind", "size" or "custom".
    QString sort = QStringLiteral("name");
    bool foldersFirst = true;
    /// File names in manual order, for "custom".
    QStringList order;

    bool operator==(const ZoneSort&) const = default;
};

/// The five orders of a zone, all stable. Names compare as a file manager does: by the
/// locale's collation with numbers inside names compared by value and case ignored.
namespace ZoneSorting {

void sort(QList<FileEntry>& entries, const ZoneSort& how);

} // namespace ZoneSorting
