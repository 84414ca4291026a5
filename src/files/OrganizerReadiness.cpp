/*
 * Judges from a file's name, times and disk use whether it has stopped arriving. The caller takes
 * a Look and passes it to isReady() with a lastSize map kept between passes. Unless the move is
 * immediate, a file therefore needs at least two looks.
 */
#include "OrganizerReadiness.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace OrganizerReadiness {
namespace {
constexpr qint64 quietMs = 3000;
} // namespace

bool isIncompleteDownload(const QString& name)
{
    static const QStringList extensions{"download", "crdownload", "part", "partial", "tmp",
                                        "opdownload"};
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts no extension: “.part” has its dot at 0 and is not matched, while
    // “a.PART” is.
    return dot > 0 && extensions.contains(name.mid(dot + 1).toLower());
}

bool isReady(const QString& path, const QString& name, bool immediate, const Look& look,
             const QDateTime& now, QHash<QString, qint64>& lastSize)
{
    if (isIncompleteDownload(name))
        return false;
    if (immediate)
        return true;
    const QDateTime added = look.added.isValid() ? look.added : look.modified;
    // msecsTo() gives 0 for an invalid time and a negative number for one in the future; both
    // count as recent.
    const bool recent = added.msecsTo(now) < quietMs || look.modified.msecsTo(now) < quietMs;
    const auto seen = lastSize.constFind(path);
    const bool same = seen != lastSize.constEnd() && *seen == look.allocated;
    lastSize.insert(path, look.allocated);
    return !recent && same;
}

Look look(const QString& path, const QDateTime& modified, qint64 size)
{
    Look out;
    out.modified = modified;
    out.allocated = size;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
        out.added = QDateTime::fromMSecsSinceEpoch(qint64(st.st_ctim.tv_sec) * 1000 +
                                                   st.st_ctim.tv_nsec / 1000000);
        out.allocated = qint64(st.st_blocks) * 512;
    }
    return out;
}

} // namespace OrganizerReadiness
