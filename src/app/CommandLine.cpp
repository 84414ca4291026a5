/*
 * Turns the words after the program name into a Command and supplies the texts that list the verbs
 * and the catalogue. The toolkit's options are handled apart from the verbs: withoutToolkitOptions
 * drops them and displayOption reads one of them, while parse knows none of them and takes the
 * first word it gets as the verb, so they have to be gone before it runs. needsInstance then sorts
 * the parsed kinds by who carries them out. Nothing is kept between calls.
 */
#include "CommandLine.h"

#include "Catalogue.h"

namespace CommandLine {

QStringList withoutToolkitOptions(const QStringList& arguments)
{
    // Stored without dashes, because the loop strips one or two of them before looking a name up;
    // `-style` and `--style` both match.
    static const QStringList withValue{"display",  "platform",        "platformpluginpath",
                                       "platformtheme", "plugin",      "qwindowgeometry",
                                       "qwindowtitle",  "qwindowicon", "session",
                                       "style",         "stylesheet"};
    static const QStringList flags{"reverse", "nograb", "dograb", "sync"};
    QStringList out;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString name = a.startsWith(QLatin1String("--")) ? a.mid(2)
            : a.startsWith(u'-')                         ? a.mid(1)
                                                         : QString();
        // Plain words are kept, and so are a lone "-" and "--", whose name is empty once the
        // dashes are gone.
        if (name.isEmpty()) {
            out.append(a);
            continue;
        }
        // `-platform xcb quit` leaves just `quit`, and `-platform=xcb` is dropped as one word. An
        // option that wants a value but comes last without one is kept, so parse gets to see it.
        if (withValue.contains(name) && i + 1 < arguments.size())
            ++i; // the option's value goes with it
        else if (!flags.contains(name) && !(withValue.contains(name.section(u'=', 0, 0))
                                            && name.contains(u'=')))
            out.append(a);
    }
    return out;
}

// The first match wins. A trailing `-display` with no word after it is passed over, while
// `-display=` gives an empty string and not an empty optional.
std::optional<QString> displayOption(const QStringList& arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        for (const QLatin1String name : {QLatin1String("-display"), QLatin1String("--display")}) {
            if (a == name && i + 1 < arguments.size())
                return arguments[i + 1];
            // For `-display=:1` the name has 8 characters, so the value starts at index 9 and is
            // ":1".
            if (a.startsWith(name + u'='))
                return a.mid(name.size() + 1);
        }
    }
    return std::nullopt;
}

std::optional<Command> parse(const QStringList& args)
{
    using K = Command::Kind;
    // No words at all is a valid command, unlike an unknown verb.
    if (args.isEmpty())
        return Command{K::Start, {}};
    const QString& verb = args.first();
    const qsizetype count = args.size();
    // For verbs that take no argument: any further word makes the whole line invalid, so `quit
    // now` is refused and does not quit.
    auto plain = [&](K kind) -> std::optional<Command> {
        if (count != 1)
            return std::nullopt;
        return Command{kind, {}};
    };
    if (verb == u"--version" || verb == u"-v")
        return plain(K::Version);
    if (verb == u"--help" || verb == u"-h" || verb == u"help")
        return plain(K::Help);
    if (verb == u"quit")
        return plain(K::Quit);
    if (verb == u"edit")
        return plain(K::Edit);
    if (verb == u"hide")
        return plain(K::Hide);
    if (verb == u"tidy")
        return plain(K::Tidy);
    if (verb == u"keyboard")
        return plain(K::Keyboard);
    if (verb == u"widgets")
        return plain(K::Widgets);
    if (verb == u"zones")
        return plain(K::Zones);
    if (verb == u"studio") {
        if (count > 2)
            return std::nullopt;
        return Command{K::Studio, count == 2 ? args[1] : QString()};
    }
    if (verb == u"add") {
        // Without an id the catalogue is listed.
        if (count > 2)
            return std::nullopt;
        return Command{K::Add, count == 2 ? args[1] : QString()};
    }
    if (verb == u"shortcuts") {
        if (count == 2 && args[1] == u"list")
            return Command{K::ShortcutsList, {}};
        // An empty name is refused here, so a ShortcutsRun command has a non-empty argument. A
        // bare `shortcuts` is refused as well.
        if (count == 3 && args[1] == u"run" && !args[2].isEmpty())
            return Command{K::ShortcutsRun, args[2]};
        return std::nullopt;
    }
    return std::nullopt;
}

QString usage()
{
    // Written by hand, so a verb added to parse has to be added here too.
    return QStringLiteral(
        "Usage:\n"
        "  tessaly                      start, or ask the running instance to open Studio\n"
        "  tessaly quit                 ask the running instance to quit, and wait\n"
        "  tessaly studio [SECTION]     open Studio, optionally at a section\n"
        "  tessaly edit | hide | tidy   toggle edit mode, toggle hide all, run the organizer now\n"
        "  tessaly keyboard             give the keyboard to the widgets\n"
        "  tessaly add PRESET_ID        add a widget from the catalogue; prints its id\n"
        "  tessaly widgets              print the active profile's widgets as JSON\n"
        "  tessaly zones                print the active profile's zones and their files as JSON\n"
        "  tessaly shortcuts list | run NAME\n"
        "  tessaly --version | --help\n");
}

QString catalogueList()
{
    const QList<WidgetPreset>& presets = Catalogue::presets();
    qsizetype width = 0;
    // The longest id sets the column width, which takes a pass of its own before any line is
    // written.
    for (const WidgetPreset& preset : presets)
        width = std::max(width, preset.id.size());
    QString out;
    // The negative width pads on the right: with a longest id of 8 characters, a 3-character id
    // gets 5 spaces before the two that separate the columns.
    for (const WidgetPreset& preset : presets)
        out += QStringLiteral("  %1  %2\n").arg(preset.id, -int(width)).arg(preset.title);
    return out;
}

// Goes by the kind alone, so an Add without an id gives true as well; a caller that wants the
// catalogue listed has to look at the argument first.
bool needsInstance(Command::Kind kind)
{
    using K = Command::Kind;
    switch (kind) {
    case K::Quit:
    case K::Studio:
    case K::Edit:
    case K::Hide:
    case K::Tidy:
    case K::Keyboard:
    case K::Add:
    case K::Widgets:
    case K::Zones:
        return true;
    // A new kind lands here unless it is added above. The kinds above are the ones ControlClient's
    // callFor has a method for, so the two lists have to change together.
    default:
        return false;
    }
}

} // namespace CommandLine
