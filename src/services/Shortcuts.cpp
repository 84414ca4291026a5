/*
 * Checks shortcut names against a folder and starts the files they name. Both list and call go
 * through resolve, so they accept a name by the same rules, and the file system is read afresh
 * each time. The function run does not check its path, so a name has to pass resolve first; it
 * blocks until the script ends, while call only describes a start.
 */
#include "Shortcuts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Shortcuts {

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tessaly/shortcuts");
}

bool isAcceptableName(const QString& name)
{
    // A NUL would end the path early in the C calls, so they would test a different file from the
    // one named.
    return !name.isEmpty() && !name.contains(u'/') && !name.startsWith(u'.') &&
           !name.startsWith(u'-') && !name.contains(QChar(0));
}

QStringList list(const QString& folder)
{
    QStringList names;
    // QDir::System adds entries such as dangling links and sockets; resolve then decides about
    // each one.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (!name.contains(u'\n') && !name.contains(u'\r') && resolve(folder, name))
            names.append(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<QString> resolve(const QString& folder, const QString& name)
{
    if (!isAcceptableName(name))
        return std::nullopt;
    const QString path = folder + u'/' + name;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st;
    // lstat looks at the link itself, so a link can be told from a plain file.
    if (::lstat(encoded.constData(), &st) != 0)
        return std::nullopt;
    if (S_ISLNK(st.st_mode)) {
        // The closing slash keeps a sibling such as shortcuts-old from matching. A missing folder
        // gives just "/", which the size test refuses, and a dangling link gives an empty target.
        const QString inside = QFileInfo(folder).canonicalFilePath() + u'/';
        const QString target = QFileInfo(path).canonicalFilePath();
        if (inside.size() < 2 || !target.startsWith(inside))
            return std::nullopt;
        // Replaces the link's mode with its target's for the file test below.
        if (::stat(encoded.constData(), &st) != 0)
            return std::nullopt;
    }
    if (!S_ISREG(st.st_mode) || ::access(encoded.constData(), X_OK) != 0)
        return std::nullopt;
    return path;
}

int run(const QString& path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The script starts with the signal dispositions and mask a program expects, whatever
    // this process set up for itself.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    QByteArray program = QFile::encodeName(path);
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.constData(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return 127;
    int status = 0;
    // A signal handled by this process can interrupt the wait, which then simply resumes.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return 1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A script ended by SIGTERM, signal 15, gives 143.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

std::optional<ProgramCall> call(const QString& folder, const QString& name)
{
    const auto path = resolve(folder, name);
    if (!path)
        return std::nullopt;
    return ProgramCall{*path, {}, QDir::homePath()};
}

} // namespace Shortcuts
