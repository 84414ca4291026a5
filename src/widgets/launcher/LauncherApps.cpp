/*
 * Filters, extends and reduces lists of application paths as plain values; callers store the
 * returned list themselves.
 */
#include "LauncherApps.h"

#include <QDir>
#include <QFileInfo>

namespace LauncherApps {

bool isApplication(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    return info.suffix() == QLatin1String("desktop") && info.isFile();
}

QStringList withDropped(QStringList apps, const QList<QUrl>& dropped)
{
    for (const QUrl& url : dropped) {
        if (!isApplication(url))
            continue;
        const QString path = url.toLocalFile();
        // Checked against the growing list, so a file that occurs twice in one drop is added once.
        if (!apps.contains(path))
            apps.append(path);
    }
    return apps;
}

QStringList without(QStringList apps, const QString& path)
{
    apps.removeAll(path);
    return apps;
}

QString standardised(const QString& path)
{
    // Works on the path's text: "/a/../b.desktop" becomes "/b.desktop", and symbolic links are not
    // resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace LauncherApps
