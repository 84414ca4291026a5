#pragma once

#include <QString>

#include <optional>

/// What the launcher reads of an application's desktop entry ("*.desktop"): the keys of its
/// [Desktop Entry] group that say what it is called, what it starts and whether it can start.
struct DesktopEntry final {
    QString name;
    QString icon;
    QString exec;
    QString tryExec;
    QString type;
    bool hidden = false;
    bool noDisplay = false;
    /// Started over the session bus; such an entry may have no Exec line.
    bool dbusActivatable = false;

    bool operator==(const DesktopEntry&) const = default;

    /// The entry in the text of a desktop file: the name in `locale` ("de_DE", "de") when given,
    /// else the plain one. Nothing when the text has no [Desktop Entry] group.
    static std::optional<DesktopEntry> parse(const QByteArray& text, const QString& locale = {});
    /// The entry in a file: only a regular file of bounded size is read, without blocking.
    static std::optional<DesktopEntry> read(const QString& path, const QString& locale = {});

    /// The program the entry starts (after "env" and its settings), as written.
    QString program() const;

    /// Why an entry cannot be started, if it cannot.
    enum class State { ready, missing, hidden, notApplication, noProgram };
    /// `missing`: no readable entry file; `hidden`: the entry says it is deleted (Hidden=true);
    /// `notApplication`: a link or a folder entry; `noProgram`: its TryExec or Exec program is
    /// not installed. An entry kept out of menus (NoDisplay) still starts.
    static State stateOf(const std::optional<DesktopEntry>& entry);
    /// Whether a program named in an entry is installed: an absolute path to an executable
    /// file, or a name found on the PATH.
    static bool programExists(const QString& program);

    /// The name the launcher shows: the entry's Name, or the file's name without its
    /// extension when the entry has none or cannot be read.
    static QString displayName(const QString& path, const std::optional<DesktopEntry>& entry);
};
