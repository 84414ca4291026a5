#include "RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {

constexpr int openFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Reads up to `maxBytes + 1` bytes of an open regular file, so a caller can tell a file that
// grew past its bound after the fstat from one that fits.
std::optional<QByteArray> readOpen(int fd, qint64 maxBytes, bool whole)
{
    struct stat st;
    // Checked again on the open file: the name may have been swapped since it was looked at.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (whole && st.st_size > maxBytes)) {
        ::close(fd);
        return std::nullopt;
    }
    const qint64 want = whole ? maxBytes + 1 : maxBytes;
    QByteArray data;
    data.reserve(qsizetype(std::min<qint64>(want, std::max<qint64>(st.st_size, 0) + 1)));
    char buffer[65536];
    while (data.size() < want) {
        const ssize_t n =
            ::read(fd, buffer, size_t(std::min<qint64>(sizeof buffer, want - data.size())));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(buffer, n);
    }
    ::close(fd);
    if (whole && data.size() > maxBytes)
        return std::nullopt;
    return data;
}

std::optional<QByteArray> readPath(const QString& path, qint64 maxBytes, bool whole)
{
    if (path.isEmpty() || maxBytes < 0)
        return std::nullopt;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    // Looked at before opening, so a device is never opened at all (opening one can have
    // effects of its own).
    if (::stat(encoded.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const int fd = ::open(encoded.constData(), openFlags);
    if (fd < 0)
        return std::nullopt;
    return readOpen(fd, maxBytes, whole);
}

} // namespace

std::optional<QByteArray> read(const QString& path, qint64 maxBytes)
{
    return readPath(path, maxBytes, true);
}

std::optional<QByteArray> readHead(const QString& path, qint64 maxBytes)
{
    return readPath(path, maxBytes, false);
}

std::optional<QByteArray> readAt(int dirFd, const QString& name, qint64 maxBytes)
{
    if (name.isEmpty() || maxBytes < 0)
        return std::nullopt;
    const QByteArray encoded = QFile::encodeName(name);
    struct stat st;
    if (::fstatat(dirFd, encoded.constData(), &st, 0) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const int fd = ::openat(dirFd, encoded.constData(), openFlags);
    if (fd < 0)
        return std::nullopt;
    return readOpen(fd, maxBytes, true);
}

QByteArray imageFormatOf(QByteArrayView head)
{
    static const struct {
        QByteArrayView signature;
        const char* format;
    } known[] = {
        {"\x89PNG\r\n\x1a\n", "png"}, {"\xff\xd8\xff", "jpeg"}, {"GIF87a", "gif"},
        {"GIF89a", "gif"},               {"BM", "bmp"},             {"II*\0", "tiff"},
        {"MM\0*", "tiff"},
    };
    for (const auto& entry : known) {
        if (head.startsWith(entry.signature))
            return entry.format;
    }
    if (head.size() >= 12 && head.startsWith("RIFF") && head.sliced(8, 4) == "WEBP")
        return "webp";
    return {};
}

std::optional<QImage> readImage(const QString& path, qint64 maxBytes,
                                const std::function<bool(QImageReader&)>& configure)
{
    std::optional<QByteArray> bytes = read(path, maxBytes);
    if (!bytes)
        return std::nullopt;
    QBuffer buffer(&*bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The content decides; the suffix helps only for formats without a signature of their own.
    // A known signature names its decoder, so only that one is loaded: asked to guess, Qt
    // loads and asks every image plugin installed, a megabyte of libraries kept for good.
    const QByteArray known = imageFormatOf(*bytes);
    QImageReader byContent(&buffer, known);
    byContent.setAutoDetectImageFormat(known.isEmpty());
    QImageReader* reader = &byContent;
    std::unique_ptr<QImageReader> bySuffix;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!byContent.canRead() && !suffix.isEmpty()) {
        buffer.seek(0);
        bySuffix = std::make_unique<QImageReader>(&buffer, suffix);
        reader = bySuffix.get();
    }
    if (configure && !configure(*reader))
        return std::nullopt;
    const QImage image = reader->read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace RegularFile
