#pragma once

#include <QString>
#include <QStringList>

/// Whether a desktop entry file ("*.desktop") may be started when the user activates it, by the
/// rule Linux desktops apply to launchers: an entry in an application folder starts; any other
/// entry starts only when it is executable and owned by the user (who marked it so). Everything
/// else, such as an entry dropped from a download or arriving in an imported layout, is only
/// shown in the file manager.
namespace LaunchTrust {

enum class Verdict {
    applicationFolder, ///< inside an application folder: starts
    ownExecutable,     ///< elsewhere, executable and the user's own: starts
    missing,           ///< elsewhere, and no regular file
    notOwned,          ///< elsewhere, and another user's file
    notExecutable,     ///< elsewhere, the user's own, not executable
};

/// The application folders, most important first: `$XDG_DATA_HOME/applications` (default
/// `~/.local/share/applications`), then `applications` in each folder of `$XDG_DATA_DIRS`
/// (default `/usr/local/share:/usr/share`). Relative entries are ignored, as the base directory
/// rules say. Read from the environment at each call.
QStringList applicationFolders();

/// The verdict for the entry at `path`. It is inside a folder when its path, written plainly or
/// with every link resolved, lies under the folder (either written plainly or resolved).
/// Ownership and the owner's execute bit are those of the file a link leads to.
Verdict verdictOf(const QString& path, const QStringList& folders = applicationFolders());

bool launches(Verdict verdict);

/// Why an entry is shown instead of started, for its tooltip; empty when it starts.
QString reason(Verdict verdict);

} // namespace LaunchTrust
