/*
 * Moves an item to the Trash by a rename within its own file system. `moveToTrash` compares
 * devices to choose between the home Trash and one at the top of the item's disk, makes the
 * "files" and "info" folders, then tries names from `entryName`. For each name the information
 * file is created first and the item renamed second; if the rename fails, the information file is
 * removed again, so no record is meant to stay without its item.
 */
#include "TrashCan.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TrashCan {
namespace {

constexpr int maxAttempts = 10000;

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Pass `follow` as false where a link itself is meant and not what it points to.
bool statPath(const QString& path, struct stat& st, bool follow = true)
{
    return (follow ? ::stat(encoded(path).constData(), &st)
                   : ::lstat(encoded(path).constData(), &st)) == 0;
}

// The device of a path, or of its nearest existing parent.
std::optional<dev_t> deviceOf(QString path)
{
    struct stat st;
    // The home Trash may not exist yet, so the search climbs until something does; it ends where a
    // path is its own parent.
    while (!path.isEmpty()) {
        if (statPath(path, st))
            return st.st_dev;
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    return std::nullopt;
}

// The top folder of the file system holding `folder`.
QString topOf(const QString& folder, dev_t device)
{
    QString top = folder;
    for (;;) {
        const QString parent = QFileInfo(top).path();
        struct stat st;
        // A parent on another device lies outside the mount: for "/media/disk/a" the result is
        // "/media/disk" when "/media" is on a different device.
        if (parent == top || !statPath(parent, st) || st.st_dev != device)
            return top;
        top = parent;
    }
}

bool makePrivateFolder(const QString& path)
{
    if (::mkdir(encoded(path).constData(), 0700) == 0)
        return true;
    struct stat st;
    // An existing entry is accepted if it is a real folder; a link of that name is refused because
    // the check does not follow it.
    return errno == EEXIST && statPath(path, st, false) && S_ISDIR(st.st_mode);
}

// The Trash of a file system's top folder: ".Trash/UID" when an administrator made a shared
// ".Trash" (a real folder with the sticky bit), else ".Trash-UID" of our own.
std::optional<QString> topTrash(const QString& top)
{
    const QString uid = QString::number(::getuid());
    struct stat st;
    const QString shared = top + u"/.Trash"_qs;
    if (statPath(shared, st, false) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = shared + u'/' + uid;
        // If the folder inside the shared one cannot be made, the search goes on to ".Trash-UID".
        if (makePrivateFolder(mine))
            return mine;
    }
    const QString own = top + u"/.Trash-"_qs + uid;
    // The folder may have existed before, so its owner is checked; one that belongs to another
    // user is refused.
    if (makePrivateFolder(own) && statPath(own, st, false) && st.st_uid == ::getuid())
        return own;
    return std::nullopt;
}

} // namespace

QString homeTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Trash"_qs;
}

QString entryName(const QString& name, int attempt)
{
    const QString suffix = attempt > 1 ? u' ' + QString::number(attempt) : QString();
    QString base = name;
    // Measured in encoded bytes, as a character may take several. A name of 250 plain letters is
    // cut to 245 at attempt 1, and to 243 at attempt 2 to leave room for " 2".
    while (!base.isEmpty() && encoded(base + suffix).size() > maxEntryBytes) {
        base.chop(1);
        // The first chop took the second half of a surrogate pair, so the half left behind must go
        // as well.
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base + suffix;
}

Result<QString> moveToTrash(const QString& given)
{
    const QString path = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
    struct stat item;
    // Does not follow links, so a link whose target is gone can still be trashed.
    if (!statPath(path, item, false))
        return Error{QStringLiteral("“%1” no longer exists.").arg(QFileInfo(path).fileName())};
    const QString name = QFileInfo(path).fileName();
    const QString folder = QFileInfo(path).path();

    QString trash = homeTrash();
    const auto home = deviceOf(trash);
    // A rename cannot cross file systems, so the home Trash serves only items on its own device.
    if (!home || *home != item.st_dev) {
        const auto own = topTrash(topOf(folder, item.st_dev));
        if (!own)
            return Error{QStringLiteral("There is no Trash on the disk that holds “%1”.").arg(name)};
        trash = *own;
    } else if (!QDir().mkpath(trash)) {
        return Error{QStringLiteral("The Trash folder cannot be made.")};
    }
    const QString files = trash + u"/files"_qs;
    const QString info = trash + u"/info"_qs;
    if (!makePrivateFolder(files) || !makePrivateFolder(info))
        return Error{QStringLiteral("The Trash folder cannot be used.")};

    // The path is percent-encoded with its slashes kept: "/home/a b" becomes "/home/a%20b".
    // Nineteen characters hold the date and time down to the second.
    const QByteArray record =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(path, "/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toLatin1() + "\n";
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const QString entry = entryName(name, attempt);
        if (entry.isEmpty())
            break;
        const QString infoPath = info + u'/' + entry + u".trashinfo"_qs;
        // The information file claims the name: made exclusively, so two deletions never share.
        const int fd = ::open(encoded(infoPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return Error{QString::fromLocal8Bit(std::strerror(errno))};
        }
        const bool written = ::write(fd, record.constData(), size_t(record.size())) ==
                             ssize_t(record.size());
        ::close(fd);
        const QString target = files + u'/' + entry;
        struct stat existing;
        // A rename would replace an existing file, so the target name must be free first.
        if (written && !statPath(target, existing, false) &&
            ::rename(encoded(path).constData(), encoded(target).constData()) == 0)
            return target;
        // Saved now because `unlink` and the later check can change `errno`.
        const int why = errno;
        ::unlink(encoded(infoPath).constData());
        // A partial write counts as a failure, and another name is not tried.
        if (!written)
            return Error{QStringLiteral("The Trash's record of “%1” cannot be written.").arg(name)};
        if (statPath(target, existing, false))
            continue; // an entry without its record: take the next name
        return Error{QString::fromLocal8Bit(std::strerror(why))};
    }
    return Error{QStringLiteral("No free name in the Trash for “%1”.").arg(name)};
}

} // namespace TrashCan
