#pragma once

#include <QString>
#include <QStringList>

/// Removing what Tessaly keeps on disk, for "Erase All Data" and "Uninstall". In a data folder
/// the user named themselves (TESSALY_HOME) only what Tessaly created there goes, and the
/// folder only when that leaves it empty; the shortcut scripts beside the settings file are the
/// user's and stay.
namespace DataEraser {

/// The names Tessaly creates in a data folder.
QStringList ownNames();

/// Deletes the data folder: all of it when Tessaly chose it, else only its own names.
void eraseDataFolder(const QString& folder, bool namedByUser);

/// Deletes the settings file, and its folder when nothing else is left in it.
void eraseSettingsFile(const QString& settingsFile);

/// Deletes a cache folder with everything in it.
void eraseCache(const QString& cacheFolder);

} // namespace DataEraser
