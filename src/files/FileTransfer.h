#pragma once

#include "Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

/// The one way files are moved or copied into a folder: under a free name, never replacing
/// anything, even when two moves race for the same name (the name is claimed atomically and
/// the loser takes the next free one). Everything here blocks for as long as the file system
/// takes: the desktop copies through FileCopier, which calls these on a worker.
namespace FileTransfer {

/// The URL itself when nothing exists there, else "base 2.ext", "base 3.ext" and so on.
QUrl freeName(const QUrl& url);

/// Moves `item` into `folder` (created with its parents when missing) under the free name
/// for its name; across file systems the item is copied and then removed. On failure nothing
/// else changes.
Result<QUrl> moveInto(const QUrl& item, const QUrl& folder);

/// Moves `item` into `folder` (created when missing) by renaming it to the free name for its
/// name. When the rename cannot cross to the folder's file system, `crossesVolumes` is set and
/// nothing changes.
Result<QUrl> renameInto(const QUrl& item, const QUrl& folder, bool& crossesVolumes);

/// As `moveInto` on the same file system (compared by device id; assumed the same when
/// either cannot be read); across file systems a copy, leaving the item in place.
Result<QUrl> transferInto(const QUrl& item, const QUrl& folder);

/// Copies `source` (a file, a link or a whole folder) into `folder` under the free name for
/// `name`; the folder must exist. Returns the new path.
Result<QString> copyToFreeName(const QString& source, const QString& folder, const QString& name);

/// One entry of a tree as a copy read it: how a source is checked for changes before it is
/// removed. Folders are compared by their entries alone.
struct TreeEntry final {
    /// Relative to the tree's top, as the file system names it; empty for the top itself.
    QByteArray path;
    quint32 type = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const TreeEntry&) const = default;
};
using TreeRecord = QList<TreeEntry>;

/// The entries of the tree at `path` as they are now, sorted by path.
TreeRecord describeTree(const QString& path);

/// How a long copy is stopped and watched: the cancel flag is read, and the observer called on
/// the copying thread, after every few megabytes. When `record` is given, each entry copied is
/// added to it as it was read.
struct CopyControl final {
    const std::atomic<bool>* cancel = nullptr;
    std::function<void()> afterChunk;
    TreeRecord* record = nullptr;
};

/// Copies `source` (a file, a link or a whole folder) to exactly `target`, which must not
/// exist. A failed or cancelled copy removes whatever it created.
Result<void> copyItem(const QString& source, const QString& target, const CopyControl& control);

/// Moves `source` into `folder` (created when missing) on another file system under the free
/// name for `name`, without ever showing a partial item: the copy is made under a hidden
/// working name and takes its name only when complete. The source is removed only when it is
/// still what was copied; otherwise (a file added or changed meanwhile) the copy is dropped and
/// the source stays. A cancelled copy leaves nothing behind. Returns the new path.
Result<QString> moveAcross(const QString& source, const QString& folder, const QString& name,
                           const CopyControl& control);

/// Renames the finished item `working` to the free name for `name` in `folder`; the new path.
Result<QString> claimFreeName(const QString& working, const QString& folder, const QString& name);

/// Removes a file, a link (not what it points to) or a folder with its contents.
void removeItem(const QString& path);

/// Renames `from` to `to` only when nothing exists at `to`.
Result<void> renameNoReplace(const QString& from, const QString& to);

/// The no-replace rename for file systems without a native one: a hard link (files) or a
/// directory claimed with mkdir, then the rename. Exposed for tests.
Result<void> renameNoReplaceFallback(const QString& from, const QString& to);

/// Creates the folder with its parents when it is missing.
Result<void> ensureFolder(const QString& folder);

/// Whether `folder` is `path` itself or lies inside it (copying `path` there would never end).
bool isInside(const QString& path, const QString& folder);

/// Whether two paths lie on the same file system; true when either cannot be read. A path
/// that does not exist is judged by its nearest existing parent.
bool sameVolume(const QString& a, const QString& b);

} // namespace FileTransfer
