#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class QImageReader;

/// Reads of files the program opens because of what a folder holds (".hidden" lists, desktop
/// entries, icons, pictures). Any name may be a FIFO or a device, whose open or read could
/// wait forever: only regular files (after symbolic links) are read, opened non-blocking, and
/// only up to a bound.
namespace RegularFile {

/// Bounds by purpose: small text lists and entries, icon images, pictures.
constexpr qint64 textLimit = qint64(1) << 20;
constexpr qint64 iconLimit = qint64(8) << 20;
constexpr qint64 pictureLimit = qint64(256) << 20;

/// The whole file at `path`: nothing when it is missing, unreadable, not a regular file or
/// larger than `maxBytes`.
std::optional<QByteArray> read(const QString& path, qint64 maxBytes);
/// The same for `name` in the folder open as `dirFd`.
std::optional<QByteArray> readAt(int dirFd, const QString& name, qint64 maxBytes);
/// The file's first `maxBytes` bytes, however large it is; nothing when it is missing,
/// unreadable or not a regular file.
std::optional<QByteArray> readHead(const QString& path, qint64 maxBytes);
/// The image format whose signature `head` starts with (png, jpeg, gif, bmp, tiff, webp), or
/// nothing for any other content.
QByteArray imageFormatOf(QByteArrayView head);

/// The image in the file, decoded from its bytes as read by `read`: `configure` sets the
/// reader up (scaled size, orientation, limits) before the decode and may refuse it by
/// returning false. Nothing when the file cannot be read or decoded.
std::optional<QImage> readImage(const QString& path, qint64 maxBytes,
                                const std::function<bool(QImageReader&)>& configure = {});

} // namespace RegularFile
