#pragma once

#include "Result.h"

#include <QString>

/// Moving files to the freedesktop Trash: the home Trash for files on its file system, the
/// file system's own Trash folder (".Trash/UID" or ".Trash-UID" at its top) otherwise. Every
/// failure is reported, never retried forever: names of up to 255 bytes whose entry in the
/// Trash would be too long get a shortened entry name (the original path is kept in the
/// entry's information file, so the file is restored under its own name).
namespace TrashCan {

/// The longest name of a trashed item in bytes: its information file adds ".trashinfo".
inline constexpr int maxEntryBytes = 255 - 10;

/// Moves the item (a file, a link or a whole folder) to the Trash; the path it has there.
Result<QString> moveToTrash(const QString& path);

/// The name of a trashed item for its original name at a given attempt (1, 2, …): the name
/// itself, then "name 2", "name 3"; each shortened at a character boundary to fit
/// `maxEntryBytes`.
QString entryName(const QString& name, int attempt);

/// The home Trash folder: "Trash" in the user's data folder.
QString homeTrash();

} // namespace TrashCan
