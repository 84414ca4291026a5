#pragma once

#include <QString>
#include <QStringList>

/// File and menu icons come from the desktop's icon theme. A bare window manager (and LXQt
/// without its platform plugin) names none, and a named theme may lack an icon: then the
/// installed standard themes stand in, Adwaita first, then hicolor.
class IconThemeFallback final {
public:
    /// The standard themes, in the order they stand in.
    static QStringList candidates();
    /// The first of `candidates()` installed in one of `searchPaths` (a folder holding
    /// NAME/index.theme), or empty.
    static QString installed(const QStringList& searchPaths);
    /// The theme to use when the platform names `platformTheme`: that one, unless it names none
    /// (or only hicolor, the base every theme falls back to), then the installed stand-in.
    static QString themeFor(const QString& platformTheme, const QStringList& searchPaths);
    /// Sets Qt's theme and fallback theme by these rules, searching the data folders' icons too;
    /// call once the application exists, before any icon is looked up.
    static void apply();
};
