/*
 * Decides what activating a link does without doing it: `LinkAction::of` parses the target, turns
 * unusable addresses away, and sorts local files by what the disk says at that moment. Desktop
 * entries go to `LaunchTrust`, other local files to `wouldRun`, and what neither holds back opens.
 * The result is a plain value for the caller to carry out, so the same target can give another
 * action once its file changes.
 */
#include "LinkAction.h"

#include "ConfigEdits.h"
#include "RegularFile.h"
#include "filemanager/LaunchTrust.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace {
QString trimmedBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The dot must lie beyond the first character of the last path component: "/a/x.SH" gives "sh",
// while "/a/.sh" and "/a.b/c" give nothing.
QString extensionOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1 ? path.mid(dot + 1).toLower() : QString();
}
} // namespace

bool LinkAction::wouldRun(const QString& path)
{
    static const QSet<QString> runnable{
        // Scripts and their launchers.
        QStringLiteral("command"), QStringLiteral("sh"), QStringLiteral("zsh"),
        QStringLiteral("bash"), QStringLiteral("tool"), QStringLiteral("terminal"),
        QStringLiteral("scpt"), QStringLiteral("applescript"), QStringLiteral("workflow"),
        QStringLiteral("py"), QStringLiteral("rb"), QStringLiteral("pl"),
        // What runs on this desktop when opened.
        QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("run")};
    struct stat info {};
    // `stat` follows symbolic links, so the type and mode are the target's, whereas the extension
    // below comes from the path as given.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Folders carry execute bits to allow entering them, so they must leave before the mode test.
    if (S_ISDIR(info.st_mode))
        return false;
    if (!S_ISREG(info.st_mode))
        return true;
    if (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
        return true;
    if (runnable.contains(extensionOf(path)))
        return true;
    const auto head = RegularFile::readHead(path, 2);
    return head && head->startsWith("#!");
}

LinkAction LinkAction::of(const QString& target)
{
    const QUrl url(trimmedBlanks(target), QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return {Kind::invalid, url, {}};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("javascript") || scheme == QLatin1String("vbscript"))
        return {Kind::invalid, url, {}};
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        // A folder named "x.desktop" fails `isFile` and goes on to `wouldRun`, which lets folders
        // open.
        if (!path.isEmpty() && extensionOf(path) == QLatin1String("desktop") &&
            QFileInfo(path).isFile()) {
            const LaunchTrust::Verdict verdict = LaunchTrust::verdictOf(path);
            if (LaunchTrust::launches(verdict))
                return {Kind::launch, url, {}};
            return {Kind::reveal, url, LaunchTrust::reason(verdict)};
        }
        if (!path.isEmpty() && wouldRun(path))
            return {Kind::reveal, url, {}};
    }
    return {Kind::open, url, {}};
}

LinkEntry LinkEntry::of(const QString& element)
{
    const auto [name, target] = ConfigEdits::splitLink(element);
    return {name, target};
}
