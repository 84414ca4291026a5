#pragma once

#include "FileEntry.h"

#include <QList>
#include <QSet>
#include <QString>

/// One read of a folder's immediate children, attributes included, in the order the file
/// system returns them. Blocking: call it off the main thread.
namespace DirectoryListing {

/// Hidden items (names beginning with a dot, and names listed in the folder's ".hidden" file)
/// are skipped; packages are single items. An unreadable folder lists nothing.
QList<FileEntry> list(const QString& folder);

/// The names a ".hidden" file lists: one a line, as the file system spells them.
QSet<QString> hiddenNames(const QByteArray& list);

/// Whether a directory of this name is presented as one item (an application bundle).
bool isPackageName(const QString& name);

} // namespace DirectoryListing
