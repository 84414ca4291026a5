/*
 * Turns a shortcut listing into the sentences shown to the user, in the interface and on standard
 * error. The functions keep no state: they walk the listing's entries, look up the wording for
 * each command in one table, and let the listing's route decide whether a warning is due. Keys
 * come from the listing, so the texts show what is bound now rather than the defaults.
 */
#include "ShortcutTexts.h"

#include <QStringList>

namespace ShortcutTexts {
namespace {

struct Words {
    const char* command;
    const char* what;
    const char* brief; ///< in Welcome's line; nullptr: not listed there
    const char* doing; ///< in a sentence
};

// `command` has to match the verb in the listing's entries exactly, case included, or the lookup
// misses and the callers fall back.
constexpr Words words[] = {
    {"edit", "Edit layout", "edit layout", "edit layout"},
    {"hide", "Hide / show all widgets", "hide all", "hide or show all widgets"},
    {"studio", "Open Studio", "Studio", "open Studio"},
    {"tidy", "Tidy up now (run rules)", nullptr, "tidy up now"},
    {"keyboard", "Keyboard to the widgets", "widgets from the keyboard", "keyboard to the widgets"},
};

// Returns nullptr for a command the table does not know, so callers must test the result. The
// pointer refers to the constant table and stays valid.
const Words* wordsFor(const QString& command)
{
    for (const Words& w : words) {
        if (command == QLatin1String(w.command))
            return &w;
    }
    return nullptr;
}

QString keysOrNone(const ShortcutListing& listing, const QString& command)
{
    const QString keys = listing.keysFor(command);
    return keys.isEmpty() ? QStringLiteral("(no keys)") : keys;
}

} // namespace

// Only the entries are filled in; the route stays x11 and the program name keeps its default.
ShortcutListing standardListing()
{
    ShortcutListing listing;
    listing.entries = {{QStringLiteral("edit"), QStringLiteral("Meta+Alt+E")},
                       {QStringLiteral("hide"), QStringLiteral("Meta+Alt+W")},
                       {QStringLiteral("studio"), QStringLiteral("Meta+Alt+G")},
                       {QStringLiteral("tidy"), QStringLiteral("Meta+Alt+T")},
                       {QStringLiteral("keyboard"), QStringLiteral("Meta+Alt+K")}};
    return listing;
}

QString what(const QString& command)
{
    const Words* w = wordsFor(command);
    // An unknown command is shown as its bare verb rather than as nothing.
    return w ? QString::fromUtf8(w->what) : command;
}

QString commandLine(const ShortcutListing& listing, const QString& command)
{
    return listing.program + u' ' + command;
}

QString welcomeKeys(const ShortcutListing& listing)
{
    QStringList parts;
    for (const ShortcutListing::Entry& entry : listing.entries) {
        const Words* w = wordsFor(entry.command);
        // Skips unknown commands and those without a brief, such as "tidy". A listed command with
        // no keys stays in the line as "(no keys) Studio".
        if (w && w->brief)
            parts << keysOrNone(listing, entry.command) + u' ' + QString::fromUtf8(w->brief);
    }
    return parts.join(QStringLiteral(" · "));
}

QString notice(const ShortcutListing& listing)
{
    // The other routes, pending included, need no warning, and the empty string tells the caller
    // so.
    if (listing.route != ShortcutListing::Route::x11FocusOnly)
        return QString();
    QStringList commands;
    for (const ShortcutListing::Entry& entry : listing.entries) {
        const Words* w = wordsFor(entry.command);
        // Passing both values in one arg() call fills them in a single pass, so a "%2" inside the
        // program's path is not taken for a placeholder.
        commands << QStringLiteral("“%1” (%2)").arg(commandLine(listing, entry.command),
                                                   w ? QString::fromUtf8(w->doing) : entry.command);
    }
    return QStringLiteral("This Wayland desktop offers programs no shortcuts of their own, so "
                          "these keys work only while an X11 window has focus. For keys that "
                          "always work, bind these commands in the desktop's own keyboard "
                          "settings: %1.")
        .arg(commands.join(QStringLiteral(", ")));
}

QString standardError(const ShortcutListing& listing)
{
    if (listing.route != ShortcutListing::Route::x11FocusOnly)
        return QString();
    QStringList lines{QStringLiteral(
        "tessaly: this Wayland desktop offers programs no shortcuts of their own, so Tessaly's "
        "keys work only while an X11 window has focus. For keys that always work, bind these "
        "commands in the desktop's own keyboard settings:")};
    // A first pass finds the longest command line, so that the descriptions line up. With a
    // seven-letter program name, "keyboard" gives 7 + 1 + 8 = 16.
    qsizetype width = 0;
    for (const ShortcutListing::Entry& entry : listing.entries)
        width = std::max(width, commandLine(listing, entry.command).size());
    for (const ShortcutListing::Entry& entry : listing.entries)
        lines << QStringLiteral("  %1  %2 (now %3)")
                     .arg(commandLine(listing, entry.command), -int(width))
                     .arg(what(entry.command), entry.keys);
    return lines.join(u'\n') + u'\n';
}

QString noTray(const ShortcutListing& listing)
{
    const QString keys = listing.keysFor(QStringLiteral("studio"));
    QString text = QStringLiteral("There is no system tray here: open Studio with '%1' or by "
                                  "launching Tessaly again")
                       .arg(commandLine(listing, QStringLiteral("studio")));
    // The sentence is left open above and finished here in one of three ways: no keys ends it,
    // focus-bound keys add their condition, and otherwise the keys are named plainly.
    if (keys.isEmpty())
        return text + u'.';
    if (listing.route == ShortcutListing::Route::x11FocusOnly)
        return text + QStringLiteral(", or press %1 while an X11 window has focus.").arg(keys);
    return text + QStringLiteral(", or press %1.").arg(keys);
}

} // namespace ShortcutTexts
