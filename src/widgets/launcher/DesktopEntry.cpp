/*
 * Reads application entries from desktop files and judges whether they can be started. read()
 * loads a file of limited size and hands its text to parse(), which gathers the keys of one group
 * and picks the localised name. stateOf() combines the entry's flags and type with a look at the
 * file system through program() and programExists(), so its answer can change while the entry
 * stays the same.
 */
#include "DesktopEntry.h"

#include "RegularFile.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Desktop entries are small; a larger file is no entry.
constexpr qint64 entryLimit = 256 * 1024;

bool isTrue(const QString& value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

/// Escapes of desktop entry string values: \s \n \t \r \\.
QString unescaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        // Stepping past the escaped character keeps it from starting an escape of its own: two
        // backslashes and an s give one backslash and an s, not a space.
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out.append(QLatin1Char(' '));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        // Covers the double backslash; an unknown escape loses its backslash and keeps the
        // character.
        default:
            out.append(next);
            break;
        }
    }
    return out;
}
} // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& text, const QString& locale)
{
    QHash<QString, QString> keys;
    bool inGroup = false;
    bool sawGroup = false;
    for (const QByteArray& raw : text.split('\n')) {
        // Trimming also drops the carriage return of files with Windows line ends, which would
        // otherwise spoil the group header comparison.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Each header switches collection on or off, so the Name and Exec of a group such as
            // [Desktop Action New] do not mix with the main ones.
            inGroup = line == QLatin1String("[Desktop Entry]");
            sawGroup = sawGroup || inGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line without an equals sign gives -1 and one starting with it gives 0; neither has a
        // key.
        if (!inGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // The first of a repeated key counts.
        if (!keys.contains(key))
            keys.insert(key, unescaped(line.mid(equals + 1).trimmed()));
    }
    if (!sawGroup)
        return std::nullopt;
    DesktopEntry entry;
    entry.name = keys.value(QStringLiteral("Name"));
    if (!locale.isEmpty()) {
        // "de_DE" is looked for first, then "de".
        const QString language = locale.section(QLatin1Char('_'), 0, 0);
        for (const QString& l : {locale, language}) {
            const QString localised = keys.value(QStringLiteral("Name[%1]").arg(l));
            if (!localised.isEmpty()) {
                entry.name = localised;
                break;
            }
        }
    }
    entry.icon = keys.value(QStringLiteral("Icon"));
    entry.exec = keys.value(QStringLiteral("Exec"));
    entry.tryExec = keys.value(QStringLiteral("TryExec"));
    entry.type = keys.value(QStringLiteral("Type"));
    entry.hidden = isTrue(keys.value(QStringLiteral("Hidden")));
    entry.noDisplay = isTrue(keys.value(QStringLiteral("NoDisplay")));
    entry.dbusActivatable = isTrue(keys.value(QStringLiteral("DBusActivatable")));
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString& path, const QString& locale)
{
    const auto text = RegularFile::read(path, entryLimit);
    if (!text)
        return std::nullopt;
    return parse(*text, locale);
}

QString DesktopEntry::program() const
{
    // For example, "env LANG=C /usr/bin/editor %F" loses "env" and "LANG=C" and yields
    // "/usr/bin/editor". Comparing only the file name catches "/usr/bin/env" too.
    QStringList tokens = QProcess::splitCommand(exec);
    if (!tokens.isEmpty() && QFileInfo(tokens.first()).fileName() == QLatin1String("env")) {
        tokens.removeFirst();
        while (!tokens.isEmpty() && (tokens.first().contains(QLatin1Char('=')) ||
                                     tokens.first().startsWith(QLatin1Char('-'))))
            tokens.removeFirst();
    }
    return tokens.isEmpty() ? QString() : tokens.first();
}

bool DesktopEntry::programExists(const QString& program)
{
    if (program.isEmpty())
        return false;
    if (program.startsWith(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

DesktopEntry::State DesktopEntry::stateOf(const std::optional<DesktopEntry>& entry)
{
    if (!entry)
        return State::missing;
    if (entry->hidden)
        return State::hidden;
    // An entry without a Type passes as an application.
    if (!entry->type.isEmpty() && entry->type != QLatin1String("Application"))
        return State::notApplication;
    if (!entry->tryExec.isEmpty() && !programExists(entry->tryExec))
        return State::noProgram;
    // Has to precede the Exec check: without an Exec line program() is empty, which would count as
    // noProgram.
    if (entry->exec.isEmpty() && entry->dbusActivatable)
        return State::ready;
    if (!programExists(entry->program()))
        return State::noProgram;
    return State::ready;
}

QString DesktopEntry::displayName(const QString& path, const std::optional<DesktopEntry>& entry)
{
    if (entry && !entry->name.trimmed().isEmpty())
        return entry->name.trimmed();
    // Only the last extension goes: "org.example.Editor.desktop" shows as "org.example.Editor".
    return QFileInfo(path).completeBaseName();
}
