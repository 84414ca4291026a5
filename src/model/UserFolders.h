#pragma once

#include <QString>

/// The user's standard folders as the desktop names them (XDG user directories, so a
/// localized home works), as clean absolute paths.
namespace UserFolders {

QString home();
/// The Desktop folder that zones show and that Desktop zones are compared with.
QString desktop();
QString downloads();
QString pictures();
/// "~" and "~/…" expanded to the home folder, then cleaned; other paths only cleaned.
QString expandTilde(const QString& path);
/// A path inside the home folder written with "~" in its place; other paths unchanged.
QString abbreviateHome(const QString& path);

} // namespace UserFolders
