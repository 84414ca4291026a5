#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// The user's shortcut scripts: the executable files in $XDG_CONFIG_HOME/tessaly/shortcuts.
namespace Shortcuts {

QString folder();
/// Names of the executable files, sorted.
QStringList list(const QString& folder);
/// The script's path for a name that is exactly one of the listed files; nothing otherwise
/// (no path separators, no "." or "..", so a name can never reach outside the folder).
std::optional<QString> resolve(const QString& folder, const QString& name);
/// Runs the script with no arguments, passing its output through; returns its exit code.
int run(const QString& path);

} // namespace Shortcuts
