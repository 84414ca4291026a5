#pragma once

#include "FileEntry.h"

#include <QList>
#include <QSet>
#include <QString>

/// Selection steps of a zone, as plain functions of the selection and the shown files.
namespace ZoneSelection {

/// A click on `path`: with Ctrl toggles it; with Shift selects the run of `files` from the
/// first selected file to the clicked one, inclusive, either way (the clicked one alone when
/// nothing is selected); otherwise the clicked path alone.
QSet<QString> click(const QSet<QString>& selection, const QList<FileEntry>& files,
                    const QString& path, Qt::KeyboardModifiers modifiers);

/// One step (+1 or -1) from the first selected file in `files` order, clamped to the list;
/// from before the first file (+1) or after the last (-1) when nothing is selected. An empty
/// list leaves the selection as it is.
QSet<QString> move(const QSet<QString>& selection, const QList<FileEntry>& files, int delta);

/// The paths of `files` in order.
QSet<QString> all(const QList<FileEntry>& files);

} // namespace ZoneSelection
