/*
 * Turns zone settings, file entries and drag data into plain answers a view can draw or act on.
 * The functions keep no state between calls, apart from one extension set built on first use, so
 * they need no call order. For a drop, droppedFiles reduces the drag to clean local paths,
 * withoutEntry takes out the tile's own file, and dropsInto decides whether the rest goes inside.
 */
#include "ZoneViewRules.h"

#include "FileActions.h"
#include "FileClassification.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace ZoneViewRules {

QString displayName(const FileEntry& entry, bool hideExtensions)
{
    if (!hideExtensions || entry.isDirectory)
        return entry.name;
    const QString ext = FileClassification::pathExtension(entry.name);
    if (ext.isEmpty())
        return entry.name;
    // The extra 1 is the dot: "report.pdf" has 10 characters and a 3-character extension, so
    // left(6) gives "report".
    return entry.name.left(entry.name.size() - ext.size() - 1);
}

QString modeSymbol(const QString& mode)
{
    if (mode == u"unsorted")
        return u"tray.2.fill"_qs;
    if (mode == u"everything")
        return u"folder.fill"_qs;
    if (mode == u"shelf")
        return u"pin.fill"_qs;
    if (mode == u"tag")
        return u"tag.fill"_qs;
    // Any other mode, an empty one included, gets the filter symbol.
    return u"line.3.horizontal.decrease.circle.fill"_qs;
}

QString buttonLabel(const QString& symbol)
{
    if (symbol.contains(u"magnifying"))
        return u"Filter files"_qs;
    if (symbol.contains(u"xmark"))
        return u"Close filter"_qs;
    if (symbol.contains(u"chevron.up"))
        return u"Roll up zone"_qs;
    return u"Expand zone"_qs;
}

EmptyState emptyState(const QString& mode, const QString& search, const QString& tag)
{
    const QString symbol = mode == u"shelf" ? u"pin"_qs
                           : mode == u"tag" ? u"tag"_qs
                                            : u"tray.and.arrow.down"_qs;
    // Tested before the modes, so a search hides the mode's hint but keeps its symbol. The search
    // isn't trimmed: spaces alone count as one.
    if (!search.isEmpty())
        return {symbol, u"No matches"_qs};
    if (mode == u"shelf")
        return {symbol, u"Drop files to keep them handy.\nThey stay where they are."_qs};
    if (mode == u"tag") {
        const QString trimmed = tag.trimmed();
        if (trimmed.isEmpty())
            return {symbol, u"Choose a tag in the zone's settings"_qs};
        return {symbol,
                u"Files tagged “"_qs + trimmed + u"” show up here.\nDrop files to tag them."_qs};
    }
    if (mode == u"unsorted")
        return {symbol, u"Files that no other zone claims show up here"_qs};
    return {symbol, u"Drag files here"_qs};
}

double expandedHeight(std::optional<double> stored)
{
    // A NaN or infinite stored height counts as absent and gives 220; a stored 80 is raised to
    // 120.
    const double h = stored && std::isfinite(*stored) ? *stored : defaultExpandedHeight;
    return std::max(h, minimumExpandedHeight);
}

CodableRect withHeightKeepingTop(const CodableRect& frame, double height)
{
    // With y growing upward, the top is maxY: a frame at y 100 and 220 high, cut to 38, moves to y
    // 282.
    return {frame.x, frame.maxY() - height, frame.w, height};
}

bool bodyShown(bool collapsed, bool autoCollapse, bool hovering)
{
    return !collapsed || (autoCollapse && hovering);
}

bool wantsThumbnail(const QString& name)
{
    static const QSet<QString> extensions = [] {
        QSet<QString> set;
        for (const QString& ext : FileClassification::extensions(FileKind::images))
            set.insert(ext);
        for (const char* ext : {"pdf", "mov", "mp4", "m4v"})
            set.insert(QString::fromLatin1(ext));
        return set;
    }();
    return extensions.contains(FileClassification::pathExtension(name));
}

QMimeData* dragMimeData(const QList<QUrl>& urls)
{
    return FileActions::filesMimeData(urls);
}

QList<QUrl> droppedFiles(const QMimeData* data)
{
    QList<QUrl> out;
    if (!data || !data->hasUrls())
        return out;
    QSet<QString> seen;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            continue;
        // Cleaning makes "/a/./b" and "/a/b" one entry. Links aren't resolved here, so a link and
        // its target both stay.
        const QString path = QDir::cleanPath(url.toLocalFile());
        if (seen.contains(path))
            continue;
        seen.insert(path);
        out << QUrl::fromLocalFile(path);
    }
    return out;
}

namespace {
QString resolved(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty for a file that doesn't exist; without the fallback, all missing
    // files would compare as equal.
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}
} // namespace

QList<QUrl> withoutEntry(const QList<QUrl>& urls, const FileEntry& entry)
{
    const QString self = resolved(entry.path());
    QList<QUrl> out;
    for (const QUrl& url : urls) {
        if (resolved(url.toLocalFile()) != self)
            out << url;
    }
    return out;
}

bool isRealFolder(const FileEntry& entry)
{
    return entry.isDirectory && !entry.isPackage;
}

bool dropsInto(const FileEntry& entry, const QString& mode)
{
    // Any mode but these two counts as folder-based, unknown ones included.
    return isRealFolder(entry) && mode != u"shelf" && mode != u"tag";
}

} // namespace ZoneViewRules
