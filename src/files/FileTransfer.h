#pragma once

#include "Result.h"

#include <QString>
#include <QUrl>

/// The one way files are moved or copied into a folder: under a free name, never replacing
/// anything, even when two moves race for the same name (the name is claimed atomically and
/// the loser takes the next free one).
namespace FileTransfer {

/// The URL itself when nothing exists there, else "base 2.ext", "base 3.ext" and so on.
QUrl freeName(const QUrl& url);

/// Moves `item` into `folder` (created with its parents when missing) under the free name
/// for its name; across file systems the item is copied and then removed. On failure nothing
/// else changes.
Result<QUrl> moveInto(const QUrl& item, const QUrl& folder);

/// As `moveInto` on the same file system (compared by device id; assumed the same when
/// either cannot be read); across file systems a copy, leaving the item in place.
Result<QUrl> transferInto(const QUrl& item, const QUrl& folder);

/// Copies `source` (a file, a link or a whole folder) into `folder` under the free name for
/// `name`; the folder must exist. Returns the new path.
Result<QString> copyToFreeName(const QString& source, const QString& folder, const QString& name);

/// Renames `from` to `to` only when nothing exists at `to`.
Result<void> renameNoReplace(const QString& from, const QString& to);

/// The no-replace rename for file systems without a native one: a hard link (files) or a
/// directory claimed with mkdir, then the rename. Exposed for tests.
Result<void> renameNoReplaceFallback(const QString& from, const QString& to);

/// Whether two paths lie on the same file system; true when either cannot be read. A path
/// that does not exist is judged by its nearest existing parent.
bool sameVolume(const QString& a, const QString& b);

} // namespace FileTransfer
