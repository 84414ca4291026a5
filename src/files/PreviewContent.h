#pragma once

#include <QImage>
#include <QString>

#include <optional>

/// What the preview window shows for one file: the picture (scaled to fit the window), else
/// the start of a text file, else the type's icon. Loading reads and decodes the file, which
/// can take long (pictures of up to 256 MB, slow disks): the window loads on a worker.
struct PreviewContent final {
    /// The file's name, with its size when it is a file.
    QString title;
    std::optional<QImage> image;
    std::optional<QString> text;
    QString iconName;
    QString genericIconName;

    /// Pictures are scaled to fit a square of this side.
    static constexpr int side = 720;
    /// Text files show at most this much of their start.
    static constexpr qint64 textLimit = 64 * 1024;

    /// Reads the file at `path`; blocks for as long as the file system and the decoder take.
    static PreviewContent load(const QString& path);
};
