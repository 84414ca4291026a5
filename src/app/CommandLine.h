#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// What the command line asks for.
struct Command final {
    enum class Kind { Start, Quit, Studio, Edit, Hide, Tidy, Keyboard, Add, Widgets, Zones,
                      ShortcutsList, ShortcutsRun, Version, Help };
    Kind kind = Kind::Start;
    /// The section of `studio`, the preset of `add`, the shortcut of `shortcuts run`.
    QString argument;

    bool operator==(const Command&) const = default;
};

/// Parses the arguments after the program name; nothing when they make no sense.
namespace CommandLine {

std::optional<Command> parse(const QStringList& arguments);
/// The arguments without the toolkit's own options (such as `-display :1` or `-platform
/// xcb:display=:1`), which the toolkit takes for itself when the program starts.
QStringList withoutToolkitOptions(const QStringList& arguments);
QString usage();
/// The X display named with Qt's own -display option, when there is one.
std::optional<QString> displayOption(const QStringList& arguments);
/// Whether the command is carried out by the running instance.
bool needsInstance(Command::Kind kind);
/// The catalogue's ids with their titles, one "  id  Title" line each.
QString catalogueList();

} // namespace CommandLine
