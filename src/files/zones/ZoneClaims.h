#pragma once

#include "FileEntry.h"
#include "ZoneSettings.h"

#include <QList>

/// The division of a folder's files among the zones that show it: pinned names first (the
/// earliest zone in layout order wins), then the first "rules" zone whose match accepts the
/// file, then the first "unsorted" zone. Within one source folder each file is shown by
/// exactly one zone; a folder that another zone shows as its source is shown by none.
namespace ZoneClaims {

/// The entries of `listing` that `zone` shows, in listing order. `zones` are every zone of the
/// layout in order; `zone` is added at the end when it is not among them.
QList<FileEntry> claim(const ZoneSettings& zone, const QList<FileEntry>& listing,
                       QList<ZoneSettings> zones);

/// Whether a mode draws its files from a folder listing.
bool isFolderMode(const QString& mode);

} // namespace ZoneClaims
