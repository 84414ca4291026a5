#include "DirectoryListing.h"

#include "FileClassification.h"
#include "RegularFile.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DirectoryListing {
namespace {

// Names a file manager hides because the folder's ".hidden" file lists them.
QSet<QString> hiddenNamesIn(int dirFd)
{
    // Bounded and regular only: a FIFO named ".hidden" must not stall the folder worker.
    const auto data = RegularFile::readAt(dirFd, u".hidden"_qs, RegularFile::textLimit);
    return data ? hiddenNames(*data) : QSet<QString>();
}

} // namespace

QSet<QString> hiddenNames(const QByteArray& list)
{
    QSet<QString> out;
    for (const QByteArray& line : list.split('\n')) {
        if (!line.isEmpty())
            out.insert(QFile::decodeName(line));
    }
    return out;
}

bool isPackageName(const QString& name)
{
    static const QSet<QString> bundles{u"app"_qs, u"bundle"_qs, u"framework"_qs, u"plugin"_qs};
    return bundles.contains(FileClassification::pathExtension(name));
}

QList<FileEntry> list(const QString& folder)
{
    QList<FileEntry> out;
    const QByteArray encoded = QFile::encodeName(folder);
    const int dirFd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return out;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return out;
    }
    const QSet<QString> hidden = hiddenNamesIn(dirFd);
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    while (dirent* d = ::readdir(dir)) {
        if (d->d_name[0] == '.')
            continue;
        FileEntry entry;
        entry.name = QFile::decodeName(d->d_name);
        if (!hidden.isEmpty() && hidden.contains(entry.name))
            continue;
        entry.url = QUrl::fromLocalFile(prefix + entry.name);
        struct stat st;
        // Links are followed, so a link to a folder acts as the folder; a dangling link is
        // still listed with its own attributes.
        if (::fstatat(dirFd, d->d_name, &st, 0) == 0 ||
            ::fstatat(dirFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.isDirectory = S_ISDIR(st.st_mode);
            entry.isPackage = entry.isDirectory && isPackageName(entry.name);
            entry.modified = QDateTime::fromMSecsSinceEpoch(
                qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
            entry.size = entry.isDirectory ? 0 : qint64(st.st_size);
        }
        out.append(std::move(entry));
    }
    ::closedir(dir);
    return out;
}

} // namespace DirectoryListing
