/*
 * Loads and stores whole documents as bytes. Reading goes through a raw descriptor, so that errno
 * can separate a missing file from an unreadable one, and writing goes through QSaveFile, which
 * leaves the old file in place until commit.
 */
#include "DocumentFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DocumentFile {
namespace {

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

ReadResult unreadable(const QString& why) { return {ReadResult::Status::Unreadable, {}, why}; }

} // namespace

ReadResult read(const QString& path, qint64 limit)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK lets the open return on a FIFO without a writer. Type and size are then checked
    // on the descriptor, so they describe the very file being read.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return {};
        return unreadable(errnoText(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        return unreadable(errnoText(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return unreadable(QStringLiteral("it is not a regular file"));
    }
    // The limit is exclusive: a file of exactly `limit` bytes is already too large.
    if (info.st_size >= limit) {
        ::close(fd);
        return {ReadResult::Status::TooLarge, {}, {}};
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return unreadable(errnoText(error));
        }
        if (n == 0)
            break;
        bytes.append(chunk, qsizetype(n));
        // The file can grow after fstat, so the size is checked again as bytes arrive, which
        // bounds the buffer to less than one chunk past the limit.
        if (bytes.size() >= limit) {
            ::close(fd);
            return {ReadResult::Status::TooLarge, {}, {}};
        }
    }
    ::close(fd);
    return {ReadResult::Status::Read, bytes, {}};
}

Result<void> write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{file.errorString()};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The bytes may sit in the file's buffer until the flush; a write that fails there (a full
    // disk) must not let commit put a short file in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return Error{file.errorString()};
    }
    if (!file.commit())
        return Error{file.errorString()};
    return {};
}

} // namespace DocumentFile
