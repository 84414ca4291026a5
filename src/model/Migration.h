#pragma once

#include "AppSettings.h"

/// The version of the newest migration step.
inline constexpr int currentMigrationVersion = 2;

/// Applies the migration steps above the document's `migrationVersion` to its profiles:
/// 1. zones titled "Inbox" in mode "unsorted" become "Other Files";
/// 2. script widgets get "approvedCommand" equal to their "command" (documents written before
///    approval existed keep working).
AppSettings migrate(AppSettings settings);
