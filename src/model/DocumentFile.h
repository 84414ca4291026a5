#pragma once

#include "Result.h"

#include <QByteArray>
#include <QString>

/// Reading and writing the settings document. Writes are atomic (a temporary file renamed over
/// the old one) and readable by the owner only from the moment the file appears. Reads tell a
/// file that is not there from one that is there and cannot be read, because only the first
/// may be replaced by a fresh document.
namespace DocumentFile {

struct ReadResult final {
    enum class Status { Absent, Read, TooLarge, Unreadable };
    Status status = Status::Absent;
    QByteArray bytes;
    /// Why an existing file could not be read, in words for the user.
    QString error;
};

/// Reads the file at `path` when it is a regular file below `limit` bytes. Never blocks on a
/// FIFO or device.
ReadResult read(const QString& path, qint64 limit);

Result<void> write(const QString& path, const QByteArray& bytes);

} // namespace DocumentFile
