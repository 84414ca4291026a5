#include "UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace UserFolders {
namespace {
QString standard(QStandardPaths::StandardLocation location, const char* fallback)
{
    QString path = QStandardPaths::writableLocation(location);
    // Qt answers the home folder itself when the user has no such folder configured.
    if (path.isEmpty() || QDir::cleanPath(path) == home())
        path = home() + u'/' + QLatin1String(fallback);
    return QDir::cleanPath(path);
}
} // namespace

QString home() { return QDir::cleanPath(QDir::homePath()); }
QString desktop() { return standard(QStandardPaths::DesktopLocation, "Desktop"); }
QString downloads() { return standard(QStandardPaths::DownloadLocation, "Downloads"); }
QString pictures() { return standard(QStandardPaths::PicturesLocation, "Pictures"); }

QString expandTilde(const QString& path)
{
    if (path == QLatin1String("~"))
        return home();
    if (path.startsWith(QLatin1String("~/")))
        return QDir::cleanPath(home() + path.mid(1));
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

QString abbreviateHome(const QString& path)
{
    // Only a whole leading home folder: "/home/al" must not turn "/home/alice" into "~ice".
    const QString h = home();
    if (path == h)
        return QStringLiteral("~");
    if (path.startsWith(h + u'/'))
        return u'~' + path.mid(h.size());
    return path;
}

} // namespace UserFolders
