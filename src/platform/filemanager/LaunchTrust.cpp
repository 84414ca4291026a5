/*
 * Decides whether a desktop entry may be started, from where it lies and, outside the application
 * folders, from its file type, owner and mode. verdictOf makes the decision, launches turns it
 * into yes or no, and reason into a text for the user.
 */
#include "LaunchTrust.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace LaunchTrust {

namespace {

// An unset or relative value gives an empty string, which applicationFolders replaces by the
// default or skips.
QString absoluteFolder(const QByteArray& value)
{
    const QString folder = QFile::decodeName(value);
    return folder.startsWith(QLatin1Char('/')) ? QDir::cleanPath(folder) : QString();
}

bool isUnder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // The closing slash keeps siblings out: "/usr/share/applications-old/a.desktop" does not start
    // with "/usr/share/applications/".
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

bool inFolders(const QString& path, const QStringList& folders)
{
    const QFileInfo info(path);
    const QString plain = QDir::cleanPath(info.absoluteFilePath());
    // Empty when the file does not exist. isUnder is false for an empty path or folder, so a form
    // that cannot be resolved matches nothing.
    const QString resolved = info.canonicalFilePath();
    for (const QString& folder : folders) {
        const QString plainFolder = QDir::cleanPath(folder);
        const QString resolvedFolder = QFileInfo(folder).canonicalFilePath();
        for (const QString& candidate : {plain, resolved}) {
            if (isUnder(candidate, plainFolder) || isUnder(candidate, resolvedFolder))
                return true;
        }
    }
    return false;
}

} // namespace

QStringList applicationFolders()
{
    QStringList folders;
    QString home = absoluteFolder(qgetenv("XDG_DATA_HOME"));
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    folders.append(home + QStringLiteral("/applications"));
    QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = "/usr/local/share:/usr/share";
    for (const QByteArray& dir : dirs.split(':')) {
        const QString folder = absoluteFolder(dir);
        if (!folder.isEmpty())
            folders.append(folder + QStringLiteral("/applications"));
    }
    // Keeps the first of each repeated folder, so the order of importance stays.
    folders.removeDuplicates();
    return folders;
}

Verdict verdictOf(const QString& path, const QStringList& folders)
{
    if (path.isEmpty())
        return Verdict::missing;
    // The place decides before the file is looked at: inside these folders owner and mode do not
    // count, and even a path with no file gets this verdict.
    if (inFolders(path, folders))
        return Verdict::applicationFolder;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return Verdict::missing;
    if (info.st_uid != ::getuid())
        return Verdict::notOwned;
    if (!(info.st_mode & S_IXUSR))
        return Verdict::notExecutable;
    return Verdict::ownExecutable;
}

bool launches(Verdict verdict)
{
    return verdict == Verdict::applicationFolder || verdict == Verdict::ownExecutable;
}

QString reason(Verdict verdict)
{
    switch (verdict) {
    case Verdict::applicationFolder:
    case Verdict::ownExecutable:
        return {};
    case Verdict::missing:
        return QCoreApplication::translate("LaunchTrust", "The application's entry is missing");
    case Verdict::notOwned:
        return QCoreApplication::translate(
            "LaunchTrust", "Shown, not started: the entry is outside the application folders "
                           "and belongs to another user");
    case Verdict::notExecutable:
        return QCoreApplication::translate(
            "LaunchTrust", "Shown, not started: the entry is outside the application folders "
                           "and not marked as executable");
    }
    // Reached only by a value outside the enumeration. With no default label above, a compiler can
    // warn about a verdict that has no case.
    return {};
}

} // namespace LaunchTrust
