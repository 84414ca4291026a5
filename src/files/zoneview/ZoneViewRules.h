#pragma once

#include "CodableRect.h"
#include "FileEntry.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QMimeData;

/// The zone view's decisions that need no widgets: names shown, symbols, texts, heights, which
/// files get thumbnails, what a drag carries and where a drop goes. The view calls these and
/// only draws what they return; tests call them directly.
namespace ZoneViewRules {

/// The header row alone: a rolled-up zone is this tall.
constexpr double collapsedHeight = 38;
/// The height a zone unrolls to when none is stored, and the least it unrolls to.
constexpr double defaultExpandedHeight = 220;
constexpr double minimumExpandedHeight = 120;

/// The name under a tile: without its extension when `hideExtensions` is on and the entry is
/// not a folder.
QString displayName(const FileEntry& entry, bool hideExtensions);

/// The header's symbol for a zone mode.
QString modeSymbol(const QString& mode);

/// The accessible name of a header button, from the symbol it draws.
QString buttonLabel(const QString& symbol);

struct EmptyState final {
    QString symbol;
    QString text;
    bool operator==(const EmptyState&) const = default;
};
/// What an empty zone says: a search that found nothing first, then by mode.
EmptyState emptyState(const QString& mode, const QString& search, const QString& tag);

/// The height a zone unrolls to: the stored one (220 when absent), at least 120.
double expandedHeight(std::optional<double> stored);
/// The frame at another height with the same top edge, x and width (y grows upward).
CodableRect withHeightKeepingTop(const CodableRect& frame, double height);
/// Whether the files show below the header.
bool bodyShown(bool collapsed, bool autoCollapse, bool hovering);

/// Whether a file of this name gets a thumbnail rather than its type's icon: images, PDFs and
/// the common video files.
bool wantsThumbnail(const QString& name);

/// What a file dragged out of a zone carries: its URL (`text/uri-list`), the form file
/// managers paste (`x-special/gnome-copied-files`) and its path as text.
QMimeData* dragMimeData(const QList<QUrl>& urls);

/// The local files a drag carries, in order, without duplicates; none when it carries no
/// file URL.
QList<QUrl> droppedFiles(const QMimeData* data);

/// The files dropped onto an entry's tile, without the entry itself (compared after resolving
/// symbolic links): dropping a file on its own tile does nothing.
QList<QUrl> withoutEntry(const QList<QUrl>& urls, const FileEntry& entry);

/// Whether a drop onto this entry goes into it (a real folder in a folder-based zone) rather
/// than before it.
bool dropsInto(const FileEntry& entry, const QString& mode);
/// Whether the entry draws as a folder that takes drops (a directory that is not a package).
bool isRealFolder(const FileEntry& entry);

} // namespace ZoneViewRules
