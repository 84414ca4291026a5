#pragma once

#include <QString>

/// Starts applications from their desktop entries the way the desktop's own menus do (GIO):
/// field codes dropped, Terminal=true honoured, the program started with an argument list,
/// never through a shell of ours.
namespace ApplicationLaunch {

/// Starts the application of the desktop entry file at `path` with no files; false when the
/// file is no valid application entry (or its TryExec program is missing) or starting failed.
bool launchDesktopFile(const QString& path);

} // namespace ApplicationLaunch
