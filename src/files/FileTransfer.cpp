/*
 * Moves and copies items by asking the global freeName for a name and claiming it with a call that
 * fails when the name exists, such as renameat2 with RENAME_NOREPLACE, an exclusive create or
 * mkdir. A lost claim leads back to freeName for another try. moveInto starts with renameInto and
 * turns to moveAcross only when the rename reports another file system. moveAcross copies under a
 * hidden name, compares the source with the record made during the copy, claims the final name and
 * only then removes the source. copyTree hands back errno values, which its callers turn into
 * Error texts.
 */
#include "FileTransfer.h"

#include "FreeName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace FileTransfer {
namespace {

// Each lost race costs one attempt; a thousand in a row means something else is wrong.
constexpr int maxAttempts = 1000;

// The result is often a temporary: its constData() stays valid only until the end of the full
// expression, which covers the system call it is passed to.
QByteArray enc(const QString& path)
{
    return QFile::encodeName(path);
}

QString quoted(const QString& text)
{
    return u'“' + text + u'”';
}

// Takes the error number as an argument, so a caller can save errno before cleanup calls overwrite
// it.
Error errnoError(const QString& what, int err)
{
    return Error{what + u": "_qs + QString::fromLocal8Bit(std::strerror(err))};
}

QString joinPath(const QString& folder, const QString& name)
{
    // The root already ends in a slash: "/" and "a" give "/a", while "/home" and "a" give
    // "/home/a".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Bytes copied between two checks of the cancel flag (and calls of the chunk observer).
constexpr size_t chunkBytes = size_t(4) << 20;

// Returns false with ECANCELED set when the copy was cancelled.
bool chunkDone(const CopyControl& control)
{
    // The observer runs before the flag is read, so a cancel that arrives while it holds the copy
    // takes effect at this chunk, not the next.
    if (control.afterChunk)
        control.afterChunk();
    if (control.cancel && control.cancel->load()) {
        errno = ECANCELED;
        return false;
    }
    return true;
}

// copy_file_range where the kernel offers it, plain reads and writes otherwise; in chunks, so
// a cancelled copy stops soon.
bool copyContents(int in, int out, const CopyControl& control)
{
    for (;;) {
        // Null offsets make the kernel use and advance the descriptors' own positions, so each
        // pass continues where the last one ended.
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, chunkBytes, 0);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // These errors mean the call does not work for this pair of files. The descriptors
            // keep their positions, so the loop below carries on after the bytes already copied.
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
                break;
            return false;
        }
        if (!chunkDone(control))
            return false;
    }
    constexpr size_t bufferBytes = size_t(1) << 20;
    const std::unique_ptr<char[]> buf(new char[bufferBytes]);
    size_t sinceCheck = 0;
    for (;;) {
        const ssize_t n = ::read(in, buf.get(), bufferBytes);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part of the buffer: with 1000 bytes read and 600 written, the next
        // pass writes 400 from offset 600.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf.get() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += w;
        }
        // With full 1 MiB reads the check comes after every fourth one; short reads add up until
        // they reach the same 4 MiB.
        sinceCheck += size_t(n);
        if (sinceCheck >= chunkBytes) {
            sinceCheck = 0;
            if (!chunkDone(control))
                return false;
        }
    }
}

// A folder's size and time are recorded as 0, because they shift when entries come and go. For
// other items the time is in nanoseconds: 5 s and 20 ns give 5000000020.
TreeEntry treeEntry(const QByteArray& relative, const struct stat& st)
{
    const bool folder = S_ISDIR(st.st_mode);
    return {relative, quint32(st.st_mode & S_IFMT),
            folder ? 0 : qint64(st.st_size),
            folder ? 0 : qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The top has an empty path, so its child "a" is recorded as "a" and not "/a"; one level down, "a"
// and "b" give "a/b".
QByteArray childOf(const QByteArray& relative, const char* name)
{
    return relative.isEmpty() ? QByteArray(name) : relative + '/' + name;
}

// Walks depth first in directory order, leaving the sorting to describeTree. An entry whose lstat
// fails is left out, so moveAcross finds it missing against the copy's record and keeps the
// source.
void describe(const QByteArray& root, const QByteArray& relative, TreeRecord& out)
{
    const QByteArray path = relative.isEmpty() ? root : root + '/' + relative;
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return;
    out.append(treeEntry(relative, st));
    if (!S_ISDIR(st.st_mode))
        return;
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return;
    while (dirent* d = ::readdir(dir)) {
        // Following "." or ".." would lead the walk back into the same folder or out of the tree.
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0)
            describe(root, childOf(relative, d->d_name), out);
    }
    ::closedir(dir);
}

void sortRecord(TreeRecord& record)
{
    // Parents sort before their children, so a reversed record removes children first.
    std::sort(record.begin(), record.end(),
              [](const TreeEntry& a, const TreeEntry& b) { return a.path < b.path; });
}

// Copies one item to `to`, which must not exist (the exclusive create is what claims the
// name). Returns 0 or an errno value; EEXIST at the top means the name was taken. `relative`
// names the item in the control's record.
int copyTree(const QByteArray& from, const QByteArray& to, const CopyControl& control,
             const QByteArray& relative = {})
{
    // Checked for each item as well as each chunk: in the read and write loop, a file under 4 MiB
    // ends without reaching chunkDone.
    if (control.cancel && control.cancel->load())
        return ECANCELED;
    struct stat st;
    if (::lstat(from.constData(), &st) != 0)
        return errno;
    // Recorded before the contents are read, so a write during the copy can show up as a different
    // size or time when moveAcross describes the source again.
    if (control.record)
        control.record->append(treeEntry(relative, st));
    if (S_ISLNK(st.st_mode)) {
        // readlink adds no terminator; the length it returns cuts the buffer.
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(from.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return errno;
        target.truncate(n);
        // The link is recreated with the same target text and its target is not visited, so a
        // dangling link can be copied too.
        return ::symlink(target.constData(), to.constData()) == 0 ? 0 : errno;
    }
    if (S_ISDIR(st.st_mode)) {
        // The owner's bits are added so that entries can be created inside: a 0555 folder is made
        // as 0755 and gets its real mode back after its children.
        if (::mkdir(to.constData(), (st.st_mode & 07777) | S_IRWXU) != 0)
            return errno;
        DIR* dir = ::opendir(from.constData());
        if (!dir)
            return errno;
        int result = 0;
        while (dirent* d = ::readdir(dir)) {
            if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
                continue;
            // Names from readdir are passed on as raw bytes, never through QString, so a name that
            // does not decode still reaches the system calls unchanged.
            result = copyTree(from + '/' + d->d_name, to + '/' + d->d_name, control,
                              childOf(relative, d->d_name));
            // EEXIST inside a folder we just made is not a name race: report it as a failure.
            if (result == EEXIST)
                result = EIO;
            // The first failure ends the walk. What was copied so far stays in place here;
            // removing it is the caller's part.
            if (result != 0)
                break;
        }
        ::closedir(dir);
        ::chmod(to.constData(), st.st_mode & 07777);
        // Set after the children, because creating entries in a folder refreshes its modification
        // time.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, to.constData(), times, 0);
        return result;
    }
    // FIFOs, sockets and devices are refused; one of them inside a folder fails the copy of the
    // whole folder.
    if (!S_ISREG(st.st_mode))
        return ENOTSUP;
    // Non-blocking: the item may have been replaced by a FIFO since the lstat.
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (in < 0)
        return errno;
    // The type is checked again on the open descriptor, since the path may name another item by
    // now. O_NOFOLLOW has already made the open fail if that item is a link.
    struct stat opened;
    if (::fstat(in, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(in);
        return ENOTSUP;
    }
    // O_EXCL makes the create fail with EEXIST even when `to` is a dangling link. The umask may
    // clear bits of the mode given here; fchmod sets the exact mode afterwards.
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                           (st.st_mode & 07777) | S_IWUSR);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    bool ok = copyContents(in, out, control);
    // Saved at once, since the calls below may overwrite errno.
    int err = ok ? 0 : errno;
    ::fchmod(out, st.st_mode & 07777);
    // Set after the data, because each write refreshes the modification time.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    // Some file systems report a failed write only on close, so this result counts too, but it
    // does not replace an earlier error.
    if (::close(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    ::close(in);
    return ok ? 0 : (err ? err : EIO);
}

void removeTree(const QString& path)
{
    // isDir() follows links, so a link to a folder must be ruled out: removeRecursively would
    // otherwise empty the folder it points to.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// Uses lstat, so a dangling link counts as existing: it occupies the name as much as a file does.
bool exists(const QString& path)
{
    struct stat st;
    return ::lstat(enc(path).constData(), &st) == 0;
}

std::optional<dev_t> deviceOf(QString path, bool followLinks)
{
    // Climbs to the nearest existing parent: for "/mnt/a/b/c" with only "/mnt/a" present, the
    // third query answers. The guard bounds the climb.
    for (int guard = 0; guard < 4096 && !path.isEmpty(); ++guard) {
        struct stat st;
        const int rc =
            followLinks ? ::stat(enc(path).constData(), &st) : ::lstat(enc(path).constData(), &st);
        if (rc == 0)
            return st.st_dev;
        // Any other error, such as a denied search, leaves the device unknown instead of taking a
        // parent's answer.
        if (errno != ENOENT && errno != ENOTDIR)
            return std::nullopt;
        const QString parent = QFileInfo(path).path();
        // The root is its own parent, so the climb ends there.
        if (parent == path)
            break;
        path = parent;
    }
    return std::nullopt;
}

} // namespace

Result<void> ensureFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return {};
    return Error{u"Could not create the folder "_qs + quoted(folder) + u'.'};
}

bool isInside(const QString& path, const QString& folder)
{
    const QString a = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString b = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The slash keeps siblings apart: "/a/bc" is not inside "/a/b", though the text begins the
    // same.
    return b == a || b.startsWith(a + u'/');
}

QUrl freeName(const QUrl& url)
{
    const QFileInfo info(url.toLocalFile());
    // The leading :: picks the global function that takes a folder and a name, not this one.
    return QUrl::fromLocalFile(joinPath(info.path(), ::freeName(info.path(), info.fileName())));
}

// Claims the target first with a call that cannot replace anything. A file's hard link is claim
// and result in one; otherwise an empty placeholder is made, which rename may replace: a folder
// over an empty folder, a file over a file.
Result<void> renameNoReplaceFallback(const QString& from, const QString& to)
{
    const QByteArray a = enc(from);
    const QByteArray b = enc(to);
    struct stat st;
    if (::lstat(a.constData(), &st) != 0)
        return errnoError(quoted(from), errno);
    if (!S_ISDIR(st.st_mode)) {
        if (::link(a.constData(), b.constData()) == 0) {
            ::unlink(a.constData());
            return {};
        }
        if (errno == EEXIST)
            return errnoError(quoted(to), EEXIST);
        // Only these errors lead on to the placeholder: links are not permitted or supported here,
        // or the file has reached its link limit.
        if (errno != EPERM && errno != ENOTSUP && errno != EMLINK)
            return errnoError(quoted(from), errno);
        // No hard links here: claim the name with an exclusive create and rename over it.
        const int fd = ::open(b.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return errnoError(quoted(to), errno);
        ::close(fd);
    } else if (::mkdir(b.constData(), 0700) != 0) {
        return errnoError(quoted(to), errno);
    }
    // Replaces only the placeholder claimed above.
    if (::rename(a.constData(), b.constData()) != 0) {
        // The placeholder is removed so that a failed rename leaves no empty item behind; errno is
        // saved first, as the removal may change it.
        const int err = errno;
        if (S_ISDIR(st.st_mode))
            ::rmdir(b.constData());
        else
            ::unlink(b.constData());
        return errnoError(quoted(from), err);
    }
    return {};
}

Result<void> renameNoReplace(const QString& from, const QString& to)
{
    // The kernel checks for the target and renames in one step, leaving no gap in which another
    // item could take the name.
    if (::renameat2(AT_FDCWD, enc(from).constData(), AT_FDCWD, enc(to).constData(),
                    RENAME_NOREPLACE) == 0)
        return {};
    const int err = errno;
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
        // EINVAL is also a folder moved into itself; the fallback reports that one too.
        return renameNoReplaceFallback(from, to);
    }
    // The message names the path at fault: the target when it is taken, the source otherwise.
    return errnoError(err == EEXIST ? quoted(to) : quoted(from), err);
}

Result<QString> copyToFreeName(const QString& source, const QString& folder, const QString& name)
{
    if (!exists(source))
        return errnoError(quoted(source), ENOENT);
    if (isInside(source, folder))
        return Error{u"Cannot copy "_qs + quoted(name) + u" into itself."_qs};
    // The copy is built directly under its final name. freeName only suggests a name; copyTree's
    // exclusive create claims it.
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const QString target = joinPath(folder, ::freeName(folder, name));
        const int err = copyTree(enc(source), enc(target), {});
        if (err == 0)
            return target;
        if (err == EEXIST && attempt + 1 < maxAttempts && exists(target))
            continue; // another copy or move took the name first
        if (exists(target))
            removeTree(target);
        return errnoError(u"Could not copy "_qs + quoted(name), err);
    }
    return Error{u"Could not find a free name for "_qs + quoted(name) + u'.'};
}

Result<QUrl> renameInto(const QUrl& item, const QUrl& folderUrl, bool& crossesVolumes)
{
    // Reset first, because moveInto decides by this flag alone whether a failed rename calls for a
    // copy.
    crossesVolumes = false;
    const QString source = item.toLocalFile();
    const QString folder = folderUrl.toLocalFile();
    const QString name = QFileInfo(source).fileName();
    if (!exists(source))
        return errnoError(quoted(source), ENOENT);
    if (isInside(source, folder))
        return Error{u"Cannot move "_qs + quoted(name) + u" into itself."_qs};
    if (auto made = ensureFolder(folder); !made)
        return Error{made.error()};
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const QString target = joinPath(folder, ::freeName(folder, name));
        if (::renameat2(AT_FDCWD, enc(source).constData(), AT_FDCWD, enc(target).constData(),
                        RENAME_NOREPLACE) == 0)
            return QUrl::fromLocalFile(target);
        const int err = errno;
        // Another item took the name after freeName looked; the next pass asks for a new one.
        if (err == EEXIST)
            continue;
        if (err == EXDEV) {
            crossesVolumes = true;
            return errnoError(u"Could not move "_qs + quoted(name), err);
        }
        if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
            auto moved = renameNoReplaceFallback(source, target);
            if (moved)
                return QUrl::fromLocalFile(target);
            // Both items present means that the name was probably taken meanwhile, so another name
            // is tried; otherwise the fallback's error stands.
            if (exists(target) && exists(source))
                continue;
            return Error{moved.error()};
        }
        return errnoError(u"Could not move "_qs + quoted(name), err);
    }
    return Error{u"Could not find a free name for "_qs + quoted(name) + u'.'};
}

Result<QUrl> moveInto(const QUrl& item, const QUrl& folderUrl)
{
    bool crossesVolumes = false;
    auto renamed = renameInto(item, folderUrl, crossesVolumes);
    // Success and ordinary failures are both returned as they are; only a rename stopped by the
    // file system border goes on to the copy.
    if (!crossesVolumes)
        return renamed;
    // Another file system: a complete copy first, then the original if it is unchanged.
    const QString source = item.toLocalFile();
    auto moved = moveAcross(source, folderUrl.toLocalFile(), QFileInfo(source).fileName(), {});
    if (!moved)
        return Error{moved.error()};
    return QUrl::fromLocalFile(moved.value());
}

Result<void> copyItem(const QString& source, const QString& target, const CopyControl& control)
{
    // Unlike copyToFreeName, this makes one attempt at one name, so a taken target is an error for
    // the caller.
    const int err = copyTree(enc(source), enc(target), control);
    if (err == 0)
        return {};
    // EEXIST here means someone else's item is at the target: leave it.
    if (err != EEXIST && exists(target))
        removeTree(target);
    // Cancelling gets its own sentence in place of the system's error text.
    if (err == ECANCELED)
        return Error{u"The copy of "_qs + quoted(QFileInfo(source).fileName()) +
                     u" was cancelled."_qs};
    return errnoError(u"Could not copy "_qs + quoted(QFileInfo(source).fileName()), err);
}

TreeRecord describeTree(const QString& path)
{
    TreeRecord out;
    describe(enc(path), {}, out);
    // Directory order is not fixed, so two walks of the same tree compare equal only once both are
    // sorted.
    sortRecord(out);
    return out;
}

Result<QString> moveAcross(const QString& source, const QString& folder, const QString& name,
                           const CopyControl& control)
{
    if (!exists(source))
        return errnoError(quoted(source), ENOENT);
    if (isInside(source, folder))
        return Error{u"Cannot move "_qs + quoted(name) + u" into itself."_qs};
    if (auto made = ensureFolder(folder); !made)
        return Error{made.error()};
    // Hidden (leading dot) and unique; the same prefix as the copy worker's working copies.
    const QString working =
        joinPath(folder, u".tessaly-copy-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces));
    TreeRecord copied;
    // Keeps the caller's cancel flag and observer, but records into the local list that the check
    // and the removal below rely on.
    CopyControl recording = control;
    recording.record = &copied;
    if (auto done = copyItem(source, working, recording); !done)
        return Error{done.error()};
    sortRecord(copied);
    // Equal lists need the same paths, types, sizes and times: a file that grew from 10 to 12
    // bytes, or a new entry, makes them differ.
    if (copied != describeTree(source)) {
        removeTree(working);
        return Error{quoted(name) + u" changed while it was being copied, so it stays where it is."_qs};
    }
    // The working copy is already in the destination folder, so taking the final name is a rename
    // and needs no second copy.
    auto claimed = claimFreeName(working, folder, name);
    if (!claimed) {
        removeTree(working);
        return claimed;
    }
    // Only what was copied goes: an entry that changed or arrived since the check stays (and
    // so does its folder).
    const QByteArray top = enc(source);
    // Backwards, a record of "", "d" and "d/x" removes "d/x", then "d", then the top. The move
    // already counts as done here: an entry that cannot be removed does not change the result.
    for (auto it = copied.crbegin(); it != copied.crend(); ++it) {
        const QByteArray path = it->path.isEmpty() ? top : top + '/' + it->path;
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            continue;
        // rmdir refuses a folder that still holds something, so folders need no comparison; other
        // entries must still match their record.
        if (S_ISDIR(st.st_mode))
            ::rmdir(path.constData());
        else if (treeEntry(it->path, st) == *it)
            ::unlink(path.constData());
    }
    return claimed;
}

Result<QString> claimFreeName(const QString& working, const QString& folder, const QString& name)
{
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const QString target = joinPath(folder, ::freeName(folder, name));
        auto renamed = renameNoReplace(working, target);
        if (renamed)
            return target;
        // Only a lost race is worth another pass: the target exists and the working item is still
        // there. Anything else would fail the same way again.
        if (!exists(target) || !exists(working))
            return Error{renamed.error()};
    }
    return Error{u"Could not find a free name for "_qs + quoted(name) + u'.'};
}

void removeItem(const QString& path)
{
    removeTree(path);
}

bool sameVolume(const QString& a, const QString& b)
{
    // The item itself (a link is moved as a link); the folder as it resolves.
    const auto da = deviceOf(a, false);
    const auto db = deviceOf(b, true);
    return !da || !db || *da == *db;
}

Result<QUrl> transferInto(const QUrl& item, const QUrl& folderUrl)
{
    const QString source = item.toLocalFile();
    const QString folder = folderUrl.toLocalFile();
    // Asked before the folder is created, which works because deviceOf judges a missing folder by
    // its nearest existing parent.
    if (sameVolume(source, folder))
        return moveInto(item, folderUrl);
    if (auto made = ensureFolder(folder); !made)
        return Error{made.error()};
    auto copied = copyToFreeName(source, folder, QFileInfo(source).fileName());
    if (!copied)
        return Error{copied.error()};
    return QUrl::fromLocalFile(copied.value());
}

} // namespace FileTransfer
