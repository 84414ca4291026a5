/*
 * Computes the files of one zone from a copied input, step by step: source, type tab, search,
 * sort. Folder zones get their files from the claim over a listing; the others have each path
 * looked up, with entryAt as the default. Each step works on what the one before it left.
 */
#include "ZoneRefresh.h"

#include "DirectoryListing.h"
#include "FileClassification.h"
#include "ZoneClaims.h"
#include "ZoneSearch.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace ZoneRefresh {

std::optional<FileEntry> entryAt(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const QByteArray encoded = QFile::encodeName(clean);
    struct stat st;
    // Followed like a listing follows links; a dangling link is gone for a shelf.
    if (clean.isEmpty() || ::stat(encoded.constData(), &st) != 0)
        return std::nullopt;
    FileEntry entry;
    entry.url = QUrl::fromLocalFile(clean);
    entry.name = clean.section(u'/', -1);
    entry.isDirectory = S_ISDIR(st.st_mode);
    entry.isPackage = entry.isDirectory && DirectoryListing::isPackageName(entry.name);
    // Whole seconds and nanoseconds are joined into milliseconds, the rest being cut off: 5 s and
    // 250000000 ns give 5250.
    entry.modified = QDateTime::fromMSecsSinceEpoch(
        qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
    entry.size = entry.isDirectory ? 0 : qint64(st.st_size);
    return entry;
}

ZoneRefreshResult compute(const ZoneRefreshInput& input)
{
    ZoneRefreshResult out;
    QList<FileEntry> files;
    if (ZoneClaims::isFolderMode(input.zone.mode)) {
        files = ZoneClaims::claim(input.zone, input.listing, input.zones);
    } else {
        for (const QString& path : input.paths) {
            if (auto entry = input.lookup ? input.lookup(path) : entryAt(path))
                files << std::move(*entry);
        }
    }

    out.tab = input.tab;
    if (input.typeTabs) {
        // One bit for each kind found, which needs kind values below 32. It is filled before the
        // tab filter, so choosing a tab does not make the other kinds vanish from kindsPresent.
        quint32 present = 0;
        QList<std::optional<FileKind>> kinds;
        // Runs parallel to files: kinds[i] belongs to files[i], so files must not be changed until
        // the tab filter has used both.
        kinds.reserve(files.size());
        for (const FileEntry& entry : std::as_const(files)) {
            const auto kind = FileClassification::primaryKind(entry);
            if (kind)
                present |= 1u << int(*kind);
            kinds << kind;
        }
        for (const FileKind kind : allFileKinds()) {
            if (present & (1u << int(kind)))
                out.kindsPresent << kind;
        }
        // A tab whose last file is gone is dropped, and the zone shows all its files instead of
        // none.
        if (out.tab && !(present & (1u << int(*out.tab))))
            out.tab.reset();
        if (out.tab) {
            QList<FileEntry> kept;
            for (qsizetype i = 0; i < files.size(); ++i) {
                if (kinds[i] == out.tab)
                    kept << files[i];
            }
            files = std::move(kept);
        }
    }

    // Searching after the kinds are gathered keeps kindsPresent the same whatever text is typed.
    const ZoneSearch search(input.search);
    if (!search.isEmpty()) {
        QList<FileEntry> kept;
        for (const FileEntry& entry : std::as_const(files)) {
            if (search.matches(entry.name))
                kept << entry;
        }
        files = std::move(kept);
    }

    ZoneSorting::sort(files, input.sort);
    out.files = std::move(files);
    return out;
}

} // namespace ZoneRefresh
