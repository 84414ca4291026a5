/*
 * Finds the user's shortcut scripts and runs them: resolve() accepts a name only if list() finds
 * it in the folder, and run() starts the path that comes out and blocks until the script ends.
 */
#include "Shortcuts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace Shortcuts {

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tessaly/shortcuts");
}

QStringList list(const QString& folder)
{
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Executable,
                                                             QDir::Name);
    for (const QFileInfo& entry : entries)
        names.append(entry.fileName());
    // Plain QString order puts capitals before small letters, so "Zoom" stands ahead of "apps".
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<QString> resolve(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return std::nullopt;
    if (!list(folder).contains(name))
        return std::nullopt;
    return folder + u'/' + name;
}

int run(const QString& path)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, {});
    // A script that could not be started gives 127, as a shell does for a command it cannot find.
    if (!process.waitForStarted())
        return 127;
    process.waitForFinished(-1);
    // A script that crashed has no exit code of its own, so it counts as 1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
}

} // namespace Shortcuts
