#include "IconThemeFallback.h"

#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

QStringList IconThemeFallback::candidates()
{
    return {QStringLiteral("Adwaita"), QStringLiteral("hicolor")};
}

QString IconThemeFallback::installed(const QStringList& searchPaths)
{
    for (const QString& theme : candidates()) {
        for (const QString& path : searchPaths) {
            if (QFileInfo::exists(path + QLatin1Char('/') + theme + QStringLiteral("/index.theme")))
                return theme;
        }
    }
    return {};
}

QString IconThemeFallback::themeFor(const QString& platformTheme, const QStringList& searchPaths)
{
    if (!platformTheme.isEmpty() && platformTheme != QLatin1String("hicolor"))
        return platformTheme;
    const QString standIn = installed(searchPaths);
    return standIn.isEmpty() ? platformTheme : standIn;
}

void IconThemeFallback::apply()
{
    // Some platforms search only the program's own resources: the system's themes are in the
    // icons folder of each data folder.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList before = paths;
    const QStringList dataFolders =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& data : dataFolders) {
        const QString icons = data + QStringLiteral("/icons");
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths.append(icons);
    }
    if (paths != before)
        QIcon::setThemeSearchPaths(paths);
    // Icons the named theme lacks come from the stand-in. Set first: Qt settles a theme's
    // fallback when it first looks in that theme.
    const QString standIn = installed(paths);
    const QString fallback = QIcon::fallbackThemeName();
    if (!standIn.isEmpty() && (fallback.isEmpty() || fallback == QLatin1String("hicolor")))
        QIcon::setFallbackThemeName(standIn);
    const QString theme = themeFor(QIcon::themeName(), paths);
    if (theme != QIcon::themeName())
        QIcon::setThemeName(theme);
}
