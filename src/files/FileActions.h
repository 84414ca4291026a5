#pragma once

#include "CommandRunner.h"
#include "FileCopier.h"
#include "Result.h"
#include "filemanager/ApplicationsForFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class AutomationQueue;
class QMenu;
class QMimeData;
class QObject;
class QWidget;

/// The actions zones offer on their files. Each is small and self-contained; all start on the
/// main thread, handing copies to the copy worker (FileCopier), programs to the command runner
/// and calls to the file manager to the automation queue. Failures are silent unless noted.
namespace FileActions {

// Rename

/// The name to rename to, trimmed of white space and line breaks at both ends, or nothing
/// when it is empty, unchanged, "." or "..", holds "/", ":", NUL or another control
/// character, a bidirectional control, a zero-width space, a byte-order mark or a line or
/// paragraph separator, or is longer than 255 bytes in UTF-8.
std::optional<QString> validatedNewName(const QString& entered, const QString& currentName);

struct RenameOutcome final {
    enum class Kind { Renamed, Rejected, Failed };
    Kind kind = Kind::Rejected;
    QString newPath;
    QString error;
};

/// Renames a file in place to the entered name: an invalid name calls `beep` and changes
/// nothing; an existing file of that name is never replaced (the rename fails instead).
RenameOutcome renameTo(const QString& path, const QString& entered,
                       const std::function<void()>& beep);

/// Called after a successful rename with the old and the new name, so the caller can keep
/// the file's zone and place (its "pinned" and "order" lists).
using RenamedCallback = std::function<void(const QString& oldName, const QString& newName)>;

/// The whole rename: the dialog, validation (invalid names beep), the rename, an error alert
/// when it fails, then `onRenamed`.
void rename(const QUrl& url, QWidget* parent, const RenamedCallback& onRenamed);

/// Replaces the first occurrence of `from` by `to`; true when the list changed.
bool replaceFirst(QStringList& list, const QString& from, const QString& to);

// Duplicate

/// "report.pdf" → "report copy.pdf"; "Makefile" → "Makefile copy".
QString duplicateName(const QString& name);
/// Copies the item beside itself under the free name for its copy name, in the background
/// (FileCopier); `done` receives the copy's URL or why there is none.
void duplicate(const QUrl& url, QObject* context, FileCopier::Done done = {});

// Compress

struct CompressPlan final {
    QString folder;
    /// Where the archive ends up: the free name for the archive name in the folder, as
    /// judged now (the final name is claimed when the archive is complete).
    QString archivePath;
    /// The archive is written here first (a hidden name in the same folder), then moved to a
    /// free name, so a concurrent archive of the same name is never added to or replaced.
    QString workingPath;
    /// zip, run in the folder with no shell in between.
    ProgramCall call;
};

/// The archive command for the targets (nothing for an empty list): zip run from the first
/// target's folder with "./name" entries, each name one argument taken literally.
std::optional<CompressPlan> compressPlan(const QList<QUrl>& targets, const QString& workingName);

/// Compresses in the background (600-second limit); `done`, when given, receives the
/// archive's URL or nothing, on the main thread, unless `context` is gone.
void compress(const QList<QUrl>& targets, CommandRunner& runner, QObject* context,
              std::function<void(const std::optional<QUrl>&)> done = {});

// Clipboard

/// The clipboard form of files: a URI list, the GNOME copied-files form, and the paths as
/// text.
QMimeData* filesMimeData(const QList<QUrl>& urls);
void copyFiles(const QList<QUrl>& urls);
/// The paths, one per line, as plain text.
void copyPaths(const QList<QUrl>& urls);
/// Called once every copy of a request has finished, with the new URLs in request order (the
/// failed ones left out), unless the context is gone.
using CopiedCallback = std::function<void(const QList<QUrl>&)>;
/// Copies the local files on the clipboard into the folder under free names, in the
/// background; each appears when it is complete.
void pasteInto(const QUrl& folder, QObject* context, CopiedCallback done = {});
void copyInto(const QList<QUrl>& sources, const QUrl& folder, QObject* context,
              CopiedCallback done = {});

// Folders and Trash

/// Makes the free name for "untitled folder" in the folder (whose parents are not created).
std::optional<QUrl> newFolderIn(const QUrl& folder);
/// Moves the files to the Trash; the ones that could not be moved.
QList<QUrl> moveToTrash(const QList<QUrl>& urls);

// Opening

void open(const QList<QUrl>& urls);
QList<ApplicationsForFile::Application> applicationsFor(const QUrl& url);
bool openWith(const QUrl& url, const QString& applicationId);

// File manager

/// Opens the file manager with the files selected; without one on the bus, opens their
/// folders instead.
void showInFileManager(const QList<QUrl>& urls, AutomationQueue& queue);
/// The file manager's properties window for the file; without one on the bus, Tessaly's own.
void getInfo(const QUrl& url, AutomationQueue& queue, QWidget* parent = nullptr);

// Share

/// What the machine offers for sending files: "Email" when xdg-email is installed, "Copy".
QMenu* shareMenu(const QList<QUrl>& urls, QWidget* parent);
/// Shows the share menu at the pointer.
void share(const QList<QUrl>& urls, QWidget* window);

/// The system alert sound, for operations that fail.
void beep();

} // namespace FileActions
