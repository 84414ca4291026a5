#pragma once

#include "FileEntry.h"
#include "FileKind.h"
#include "ZoneSettings.h"
#include "ZoneSorting.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// Everything one refresh of a zone looks at, copied, so it can be computed on a worker.
struct ZoneRefreshInput final {
    ZoneSettings zone;
    /// Every zone of the layout, in order (claims of folder-based zones).
    QList<ZoneSettings> zones;
    /// Folder-based zones: the folder listing.
    QList<FileEntry> listing;
    /// Shelf and tag zones: the paths to show, in order; missing ones are skipped.
    QStringList paths;
    /// How a path is looked at on disk; `ZoneRefresh::entryAt` when empty.
    std::function<std::optional<FileEntry>(const QString&)> lookup;
    bool typeTabs = false;
    std::optional<FileKind> tab;
    QString search;
    ZoneSort sort;
};

struct ZoneRefreshResult final {
    QList<FileEntry> files;
    QList<FileKind> kindsPresent;
    /// The tab after the refresh: none when the chosen kind no longer occurs.
    std::optional<FileKind> tab;

    bool operator==(const ZoneRefreshResult&) const = default;
};

/// The files a zone shows: its source (claimed folder listing, or shelf or tag paths that
/// exist), the kinds present, the tab filter, the search, the sort.
namespace ZoneRefresh {

ZoneRefreshResult compute(const ZoneRefreshInput& input);

/// The entry for a path with the attributes a listing gives it; nothing when there is no file.
std::optional<FileEntry> entryAt(const QString& path);

} // namespace ZoneRefresh
