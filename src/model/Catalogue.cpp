/*
 * Maps widget kinds to titles and symbols through a constant table, and builds the list of
 * ready-made widgets on the first call of presets(). Building looks up installed applications and
 * the user's folders, so those findings stay fixed in the presets for the rest of the process.
 * preset() searches that shared list, while defaultApplications() and networkSettingsTarget() look
 * at the installed desktop entries afresh when called. Both use one helper that takes the first
 * installed name from a list in order of preference.
 */
#include "Catalogue.h"

#include "UserFolders.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace Catalogue {
namespace {

struct KindInfo {
    const char* title;
    const char* symbol;
};

// Rows are found by the numeric value of WidgetKind, so their order must follow the enum: the kind
// with value 4 gets "Weather". Too many rows fail to compile, but too few do not: the rest would
// hold null pointers and give empty texts.
constexpr KindInfo kindInfo[widgetKindCount] = {
    {"Clock", "clock.fill"},
    {"Calendar", "calendar"},
    {"Agenda", "list.bullet.rectangle.fill"},
    {"System Stats", "cpu.fill"},
    {"Weather", "cloud.sun.fill"},
    {"Sticky Note", "note.text"},
    {"To-Do", "checklist"},
    {"Now Playing", "music.note"},
    {"App Zone", "square.grid.3x3.fill"},
    {"Quick Links", "link"},
    {"Web Widget", "globe"},
    {"Script Widget", "terminal.fill"},
    {"Shortcuts", "square.stack.3d.up.fill"},
    {"Focus Timer", "timer"},
    {"Photo Frame", "photo.fill"},
    {"Text Label", "textformat"},
    {"File Zone", "tray.full.fill"},
    {"Calculator", "plus.forwardslash.minus"},
    {"Stopwatch", "stopwatch.fill"},
    {"Countdown", "hourglass"},
    {"Time Progress", "chart.bar.fill"},
    {"Daily Quote", "quote.opening"},
    {"Battery", "battery.75percent"},
    {"Reminders", "checklist.checked"},
    {"Crypto Prices", "bitcoinsign.circle.fill"},
    {"Ambient Sound", "waveform"},
    {"Network Speed", "arrow.up.arrow.down.circle.fill"},
    {"GPU", "cpu"},
};

/// The first of these desktop entries that is installed, as an absolute path.
std::optional<QString> firstInstalledApplication(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        // The order of the names is the order of preference, and the search ends at the first hit.
        // locate() tries the user's own applications folder before the system ones and answers an
        // empty string when none holds the name.
        const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                    QString::fromLatin1(name));
        if (!path.isEmpty())
            return QFileInfo(path).absoluteFilePath();
    }
    return std::nullopt;
}

// The id and symbol are read as Latin-1 and must stay within it, while title and subtitle may hold
// any UTF-8 text. The braces fill WidgetPreset by position, so reordering its fields needs the
// same change here. Without a config the widget reads the defaults of ConfigSchema.
WidgetPreset entry(const char* id, WidgetKind kind, const char* title, const char* subtitle,
                   const char* symbol, PresetCategory category, double w, double h,
                   ConfigMap config = {})
{
    return {QString::fromLatin1(id), kind, QString::fromUtf8(title), QString::fromUtf8(subtitle),
            QString::fromLatin1(symbol), category, QSizeF(w, h), std::move(config)};
}

QList<WidgetPreset> build()
{
    using K = WidgetKind;
    using C = PresetCategory;
    // Has to be a list value: ConfigSchema declares "kinds" as a list and would read a single text
    // as the default, an empty list.
    const QStringList documentKinds{"documents", "pdfs", "spreadsheets", "presentations"};
    // Used for both "command" and "approvedCommand" below, so the two stay identical when the
    // command is edited. The sed part drops what precedes "up": "10:15:01 up 3 days, 2 users"
    // becomes "up 3 days, 2 users".
    const QString scriptCommand = QStringLiteral("uptime | sed 's/.*up/up/'");
    QStringList links{QStringLiteral("GitHub|https://github.com"), QStringLiteral("Mail|mailto:")};
    // Without a known settings entry installed, the Quick Links preset starts with just the two
    // links above.
    if (auto target = networkSettingsTarget())
        links.append(QStringLiteral("Wi-Fi Settings|") + *target);

    // Ids must be unique, since preset() stops at the first match. Config keys and value types
    // have to agree with ConfigSchema, because a value of another type is read as the default.
    // Keys left out fall back to the schema too: "clock.digital" sets no style and reads
    // "digital", and "zone.desktop" names no source and reads the Desktop folder, while
    // "zone.portal" sets its own.
    return {
        entry("zone.desktop", K::zone, "Smart Zone",
              "Collects desktop files by type or name. Drag any file in to keep it here",
              "line.3.horizontal.decrease.circle.fill", C::organize, 340, 220,
              {{"title", "Documents"}, {"mode", "rules"}, {"kinds", documentKinds}}),
        entry("zone.unsorted", K::zone, "Other Files Zone",
              "Every desktop file no other zone has claimed", "tray.2.fill", C::organize, 340,
              220, {{"title", "Other Files"}, {"mode", "unsorted"}, {"accentHex", "#FF9F0A"}}),
        entry("zone.folder", K::zone, "Folder Zone",
              "Files you drop in really move into their own folder", "folder.fill.badge.plus",
              C::organize, 340, 220,
              {{"title", "Projects"}, {"mode", "everything"}, {"accentHex", "#64D2FF"}}),
        entry("zone.portal", K::zone, "Folder Portal",
              "A live window into any folder, like Downloads", "folder.fill", C::organize, 340,
              240,
              {{"title", "Downloads"},
               {"mode", "everything"},
               {"source", UserFolders::downloads()},
               {"sort", "date"},
               {"accentHex", "#30D158"}}),
        entry("zone.shelf", K::zone, "Shelf",
              "A holding area: keeps shortcuts to files without moving them", "pin.fill",
              C::organize, 300, 180,
              {{"title", "Shelf"}, {"mode", "shelf"}, {"accentHex", "#FF375F"}, {"view", "list"}}),
        entry("zone.tag", K::zone, "Tag Zone",
              "Every file with a tag, from anywhere in your home folder", "tag.fill", C::organize,
              300, 200,
              {{"title", "Tagged"}, {"mode", "tag"}, {"accentHex", "#30D158"}, {"view", "list"}}),
        entry("launcher", K::launcher, "App Zone", "Your everyday apps, one click away",
              "square.grid.3x3.fill", C::organize, 300, 120, {{"apps", defaultApplications()}}),
        entry("clock.digital", K::clock, "Clock", "Digital time and date", "clock.fill",
              C::essentials, 260, 130),
        entry("clock.analog", K::clock, "Analog Clock", "Classic dial", "clock", C::essentials,
              170, 170, {{"style", "analog"}}),
        entry("clock.world", K::clock, "World Clock", "Time in another city",
              "globe.europe.africa.fill", C::essentials, 200, 120,
              {{"timezone", "America/New_York"}, {"title", "New York"}}),
        entry("clock.flip", K::clock, "Flip Clock", "Retro flip cards", "clock.badge",
              C::essentials, 300, 140, {{"style", "flip"}}),
        entry("calendar", K::calendar, "Calendar", "Month at a glance", "calendar", C::essentials,
              250, 230),
        entry("weather", K::weather, "Weather", "Current conditions and forecast",
              "cloud.sun.fill", C::essentials, 300, 170, {{"city", "London"}}),
        entry("label", K::label, "Text Label", "Headings and quotes on your desktop",
              "textformat", C::essentials, 300, 80,
              {{"text", "Focus."}, {"size", 40}, {"material", "clear"}}),
        entry("quote", K::quote, "Daily Quote", "A new line of inspiration each day",
              "quote.opening", C::essentials, 300, 150),
        entry("countdown", K::countdown, "Countdown", "Days until a trip, launch or birthday",
              "hourglass", C::essentials, 260, 130, {{"title", "Vacation"}}),
        entry("progress", K::progress, "Time Progress",
              "How far through the day, week, month and year", "chart.bar.fill", C::essentials,
              240, 200),
        entry("reminders", K::reminders, "Reminders", "Synced with your calendar files",
              "checklist.checked", C::productivity, 260, 240),
        entry("calculator", K::calculator, "Calculator", "Quick math without opening an app",
              "plus.forwardslash.minus", C::productivity, 230, 300),
        entry("stopwatch", K::stopwatch, "Stopwatch", "With laps", "stopwatch.fill",
              C::productivity, 220, 160),
        entry("agenda", K::agenda, "Agenda", "Upcoming events from your calendar files",
              "list.bullet.rectangle.fill", C::productivity, 280, 220),
        entry("notes", K::notes, "Sticky Note", "Quick notes that stay put", "note.text",
              C::productivity, 240, 200, {{"tintHex", "#FFD60A"}}),
        entry("todo", K::todo, "To-Do", "A simple checklist", "checklist", C::productivity, 260,
              240),
        entry("timer", K::timer, "Focus Timer", "Pomodoro and countdowns", "timer",
              C::productivity, 200, 200),
        entry("links", K::links, "Quick Links", "Websites, deep links and settings panes", "link",
              C::productivity, 280, 150, {{"links", links}}),
        entry("stats.rings", K::systemStats, "System Stats", "CPU, memory, disk, battery",
              "cpu.fill", C::system, 320, 140),
        entry("network", K::network, "Network Speed", "Live download and upload with history",
              "arrow.up.arrow.down.circle.fill", C::system, 240, 140),
        entry("gpu", K::gpu, "GPU", "Graphics load and memory", "cpu", C::system, 200, 140),
        entry("battery", K::battery, "Battery", "Charge and time remaining", "battery.75percent",
              C::system, 150, 150),
        entry("crypto", K::crypto, "Crypto Prices", "Live prices and 24h change",
              "bitcoinsign.circle.fill", C::system, 280, 140),
        entry("noise", K::noise, "Ambient Sound", "Rain, waves or static to help you focus",
              "waveform", C::media, 260, 120),
        entry("nowplaying", K::nowPlaying, "Now Playing", "Music and Spotify controls",
              "music.note", C::media, 320, 120),
        entry("photo", K::photo, "Photo Frame", "A rotating slideshow from a folder", "photo.fill",
              C::media, 280, 200, {{"folder", UserFolders::pictures()}}),
        entry("web", K::web, "Web Widget", "Turn any website or web app into a widget", "globe",
              C::custom, 380, 420, {{"url", "https://news.ycombinator.com"}, {"zoom", 0.8}}),
        entry("script", K::script, "Script Widget", "Show the output of any shell command",
              "terminal.fill", C::custom, 300, 140,
              {{"command", scriptCommand},
               {"approvedCommand", scriptCommand},
               {"interval", 60},
               {"title", "Uptime"}}),
        entry("shortcuts", K::shortcuts, "Shortcuts", "Run your shortcut scripts with one click",
              "square.stack.3d.up.fill", C::custom, 280, 130),
    };
}

} // namespace

// Indexes the table directly, so kind must be a declared enumerator below widgetKindCount; an
// integer cast to WidgetKind has to be checked before the call.
QString kindTitle(WidgetKind kind)
{
    return QString::fromLatin1(kindInfo[static_cast<int>(kind)].title);
}

QString kindSymbol(WidgetKind kind)
{
    return QString::fromLatin1(kindInfo[static_cast<int>(kind)].symbol);
}

const QList<WidgetPreset>& presets()
{
    // A local static is initialised once even when several threads arrive together, and the
    // returned reference stays valid until static objects are destroyed at exit. Nothing reached
    // from build() may call presets(), since re-entering the initialisation is undefined
    // behaviour.
    static const QList<WidgetPreset> list = build();
    return list;
}

// Compares ids exactly, case included. The caller gets its own copy, so changing the config of a
// result leaves the shared list as it was.
std::optional<WidgetPreset> preset(const QString& id)
{
    for (const WidgetPreset& p : presets()) {
        if (p.id == id)
            return p;
    }
    return std::nullopt;
}

// A role with no installed candidate is skipped, so an index does not identify a role: the music
// player is at index 4 when all five are found, but at 3 when just the calendar is missing. The
// list may be empty.
QStringList defaultApplications()
{
    // One row for each role, best choice first. A program can appear under several entry names
    // because packages name it differently, as with Firefox. The initializer lists refer to arrays
    // that live as long as this local variable, so a row must not be kept after the function
    // returns.
    const std::initializer_list<const char*> candidates[] = {
        {"thunderbird.desktop", "org.mozilla.Thunderbird.desktop", "org.gnome.Evolution.desktop",
         "org.kde.kmail2.desktop", "org.gnome.Geary.desktop", "claws-mail.desktop"},
        {"firefox-esr.desktop", "firefox.desktop", "org.mozilla.firefox.desktop",
         "chromium.desktop", "org.gnome.Epiphany.desktop", "org.kde.falkon.desktop"},
        {"org.gnome.TextEditor.desktop", "org.gnome.gedit.desktop", "org.kde.kate.desktop",
         "org.kde.kwrite.desktop", "org.xfce.mousepad.desktop", "pluma.desktop", "xed.desktop",
         "featherpad.desktop"},
        {"org.gnome.Calendar.desktop", "org.kde.korganizer.desktop", "org.kde.merkuro.calendar.desktop"},
        {"org.gnome.Rhythmbox3.desktop", "org.kde.elisa.desktop", "org.gnome.Lollypop.desktop",
         "audacious.desktop", "org.gnome.Music.desktop", "vlc.desktop"},
    };
    QStringList apps;
    for (const auto& names : candidates) {
        if (auto path = firstInstalledApplication(names))
            apps.append(*path);
    }
    return apps;
}

// Goes by what is installed, not by the running session: where both GNOME and KDE entries exist,
// the GNOME panel wins because it is listed first.
std::optional<QString> networkSettingsTarget()
{
    // Desktop entries of the network settings of the common desktops, then NetworkManager's own.
    const auto path = firstInstalledApplication(
        {"gnome-wifi-panel.desktop", "gnome-network-panel.desktop",
         "kcm_networkmanagement.desktop", "cinnamon-settings-network.desktop",
         "nm-connection-editor.desktop"});
    if (!path)
        return std::nullopt;
    // The path is absolute and starts with a slash, so the target has three slashes after "file:".
    return QStringLiteral("file://") + *path;
}

} // namespace Catalogue
