#pragma once

#include "CommandRunner.h"

#include <QString>
#include <QStringList>

#include <optional>

/// The user's shortcut scripts: the executable files in $XDG_CONFIG_HOME/tessaly/shortcuts.
/// A name only ever reaches a file of that folder, and a script always runs directly, with no
/// shell reading its name.
namespace Shortcuts {

QString folder();
/// Whether a name could name a script: not empty, no "/", no leading "." (hidden files, "."
/// and "..") and no leading "-" (it would read as an option to whatever it is handed to).
bool isAcceptableName(const QString& name);
/// The names `resolve` accepts, sorted; names holding a line break are left out, since the
/// list is printed one name per line.
QStringList list(const QString& folder);
/// The script's path for an acceptable name of an executable regular file in the folder; a
/// symbolic link counts only when its target lies inside the folder too.
std::optional<QString> resolve(const QString& folder, const QString& name);
/// Runs the script in the foreground with no arguments, its output passed through; returns
/// its exit code, 128 + the signal's number when a signal ended it, 127 when it cannot start.
int run(const QString& path);
/// How the shortcuts widget runs a script through the command runner: the script itself, no
/// arguments, started in the home folder; nothing when `resolve` refuses the name.
std::optional<ProgramCall> call(const QString& folder, const QString& name);

} // namespace Shortcuts
