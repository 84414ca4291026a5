#pragma once

#include <QString>

/// Where the settings document and its backups live.
namespace DataFolder {

/// Computed once per process: a fresh temporary folder in test mode, else TESSALY_HOME taken
/// literally, else $XDG_DATA_HOME/tessaly (created 0700, after the legacy moves).
QString path();

/// The computation itself, for tests: the folder for this environment, created.
QString compute(bool testMode, const QString& tessalyHome, const QString& dataHome);

/// Moves the earlier product's data folder and icon marker over, when ours do not exist yet.
void migrateLegacy(const QString& dataHome);

} // namespace DataFolder
