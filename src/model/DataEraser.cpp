#include "DataEraser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DataEraser {
namespace {
/// Removes a file, a link (never what it points at) or a folder with its contents.
void removeEntry(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}
} // namespace

QStringList ownNames()
{
    return {QStringLiteral("layout.json"), QStringLiteral("Backups"),
            QStringLiteral("tessaly.lock"), QStringLiteral("WebProfile")};
}

void eraseDataFolder(const QString& folder, bool namedByUser)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (!namedByUser) {
        QDir(folder).removeRecursively();
        return;
    }
    QDir dir(folder);
    for (const QString& name : ownNames())
        removeEntry(dir.filePath(name));
    // Copies set aside from unreadable or broken documents, and unfinished saves.
    const QStringList aside = dir.entryList(
        {QStringLiteral("layout.broken-*.json"), QStringLiteral("layout.unreadable-*.json"),
         QStringLiteral("layout.json.*")},
        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : aside)
        removeEntry(dir.filePath(name));
    dir.rmdir(folder); // only when empty
}

void eraseSettingsFile(const QString& settingsFile)
{
    if (settingsFile.isEmpty())
        return;
    QFile::remove(settingsFile);
    QDir().rmdir(QFileInfo(settingsFile).absolutePath()); // only when empty
}

void eraseCache(const QString& cacheFolder)
{
    if (!cacheFolder.isEmpty() && QFileInfo(cacheFolder).isDir() &&
        !QFileInfo(cacheFolder).isSymLink())
        QDir(cacheFolder).removeRecursively();
}

} // namespace DataEraser
