/*
 * Checks an organizer rule's folders against the disk and words the first obstacle for the user.
 * Both entry points bring the source path to a standard form before comparing it with the root.
 * problem() goes from the source to the destination, and its later steps rely on the earlier ones
 * having passed.
 */
#include "OrganizerRuleCheck.h"

#include "DirectoryModel.h"
#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("OrganizerRuleCheck", text); }

QString resolved(const QString& path) { return DirectoryModel::standardizedPath(path); }

bool isRoot(const QString& path)
{
    // canonicalFilePath() follows links, so a link that leads to “/” counts too; for a missing
    // path it is empty and does not match.
    return QFileInfo(path).canonicalFilePath() == QStringLiteral("/") || path == u'/';
}

/// The nearest folder that exists at or above `path`: where a destination would be created.
QString existingAncestor(QString path)
{
    // With only “/data” on disk, “/data/a/b” goes to “/data/a” and then stops at “/data”.
    while (!path.isEmpty() && !QFileInfo::exists(path) && path != QStringLiteral("/"))
        path = QFileInfo(path).path();
    return path;
}

bool onReadOnlyFileSystem(const QString& path)
{
    // A failed statvfs() does not count as read-only; the access test in problem() still follows.
    struct statvfs info {};
    return ::statvfs(QFile::encodeName(path).constData(), &info) == 0 &&
           (info.f_flag & ST_RDONLY) != 0;
}

QString shown(const QString& path) { return UserFolders::abbreviateHome(path); }

} // namespace

namespace OrganizerRuleCheck {

bool isRunnable(const OrganizerRule& rule)
{
    return rule.enabled && !rule.sourcePath.trimmed().isEmpty() &&
           !isRoot(resolved(rule.sourcePath));
}

QString problem(const OrganizerRule& rule)
{
    if (rule.sourcePath.trimmed().isEmpty())
        return tr("Choose a folder to watch.");
    const QString source = resolved(rule.sourcePath);
    if (isRoot(source))
        return tr("The whole disk cannot be tidied: choose a folder to watch.");
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return tr("“%1” does not exist yet; the rule starts when it does.").arg(shown(source));
    if (!sourceInfo.isDir())
        return tr("“%1” is a file, not a folder.").arg(shown(source));
    if (!sourceInfo.isReadable())
        return tr("“%1” cannot be read.").arg(shown(source));
    if (rule.destinationPath.trimmed().isEmpty())
        return tr("Choose where files go.");
    const QString destination = resolved(rule.destinationPath);
    const QFileInfo destinationInfo(destination);
    // The source exists by now, so its canonical path is not empty and cannot equal the empty one
    // of a missing destination.
    if (destinationInfo.canonicalFilePath() == sourceInfo.canonicalFilePath() ||
        destination == source)
        return tr("Files would move into the folder they are in: choose another folder.");
    if (destinationInfo.exists() && !destinationInfo.isDir())
        return tr("“%1” is a file, not a folder.").arg(shown(destination));
    const QString parent = existingAncestor(destination);
    if (onReadOnlyFileSystem(parent))
        return tr("“%1” is on a disk that cannot be written to.").arg(shown(destination));
    // Making an entry in a folder takes both write and search permission on it.
    if (!QFileInfo(parent).isDir() ||
        ::access(QFile::encodeName(parent).constData(), W_OK | X_OK) != 0)
        return tr("“%1” cannot be written to.").arg(shown(destination));
    return {};
}

} // namespace OrganizerRuleCheck
