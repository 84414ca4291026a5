/*
 * Maps symbol names to code points of the icon font. A constant array is the single source: the
 * first lookup builds a hash from it, and entries() offers the same rows as a list in their
 * written order. Lookups go through codepoint, which reports an unknown name as an empty result,
 * while glyphOrNeutral replaces that result with a fixed code point, so its callers have something
 * to draw for any name. Adding a symbol takes one new row; hash and list follow from it.
 */
#include "SymbolTable.h"

#include <QHash>

namespace SymbolTable {
namespace {

// Kind and preset symbols, menus, Studio's sections, file kinds, weather codes, zone and
// widget controls. Several names may share a glyph where Material Icons has no closer one.
const Entry table[] = {
    {"clock.fill", "schedule", 0xe8b5},
    {"clock", "access_time", 0xe192},
    {"clock.badge", "alarm", 0xe855},
    {"calendar", "calendar_today", 0xe935},
    {"list.bullet.rectangle.fill", "event_note", 0xe616},
    {"cpu.fill", "memory", 0xe322},
    {"cpu", "developer_board", 0xe30d},
    {"cloud.sun.fill", "wb_cloudy", 0xe42d},
    {"note.text", "sticky_note_2", 0xf1fc},
    {"checklist", "checklist", 0xe6b1},
    {"music.note", "music_note", 0xe405},
    {"square.grid.3x3.fill", "apps", 0xe5c3},
    {"link", "link", 0xe157},
    {"globe", "public", 0xe80b},
    {"globe.europe.africa.fill", "public", 0xe80b},
    {"terminal.fill", "terminal", 0xeb8e},
    {"square.stack.3d.up.fill", "layers", 0xe53b},
    {"timer", "timer", 0xe425},
    {"photo.fill", "photo", 0xe410},
    {"photo", "image", 0xe3f4},
    {"textformat", "text_fields", 0xe262},
    {"tray.full.fill", "inbox", 0xe156},
    {"plus.forwardslash.minus", "calculate", 0xea5f},
    {"stopwatch.fill", "av_timer", 0xe01b},
    {"hourglass", "hourglass_bottom", 0xea5c},
    {"chart.bar.fill", "bar_chart", 0xe26b},
    {"quote.opening", "format_quote", 0xe244},
    {"battery.75percent", "battery_5_bar", 0xebd4},
    {"checklist.checked", "fact_check", 0xf0c5},
    {"bitcoinsign.circle.fill", "currency_bitcoin", 0xebc5},
    {"waveform", "graphic_eq", 0xe1b8},
    {"arrow.up.arrow.down.circle.fill", "swap_vertical_circle", 0xe8d6},
    {"line.3.horizontal.decrease.circle.fill", "filter_list", 0xe152},
    {"tray.2.fill", "all_inbox", 0xe97f},
    {"folder.fill.badge.plus", "create_new_folder", 0xe2cc},
    {"folder.fill", "folder", 0xe2c7},
    {"folder", "folder_open", 0xe2c8},
    {"pin.fill", "push_pin", 0xf10d},
    {"pin", "push_pin", 0xf10d},
    {"tag.fill", "sell", 0xf05b},
    {"tag", "local_offer", 0xe54e},
    {"house.fill", "home", 0xe88a},
    {"rectangle.3.group", "dashboard", 0xe871},
    {"sparkles.rectangle.stack", "auto_awesome_motion", 0xe661},
    {"sparkles", "auto_awesome", 0xe65f},
    {"briefcase.fill", "work", 0xe8f9},
    {"gamecontroller.fill", "sports_esports", 0xea28},
    {"moon.fill", "dark_mode", 0xe51c},
    {"paintbrush.fill", "brush", 0xe3ae},
    {"graduationcap.fill", "school", 0xe80c},
    {"slider.horizontal.3", "tune", 0xe429},
    {"plus.square.on.square", "library_add", 0xe02e},
    {"xmark", "close", 0xe5cd},
    {"xmark.circle.fill", "cancel", 0xe5c9},
    {"arrow.up.left.and.arrow.down.right", "open_in_full", 0xf1ce},
    {"arrow.down.right", "south_east", 0xf1e4},
    {"checkmark", "check", 0xe5ca},
    {"rectangle.and.pencil.and.ellipsis", "edit_note", 0xe745},
    {"eye", "visibility", 0xe8f4},
    {"eye.slash", "visibility_off", 0xe8f5},
    {"wand.and.stars", "auto_fix_high", 0xe663},
    {"power", "power_settings_new", 0xe8ac},
    {"plus", "add", 0xe145},
    {"hand.wave.fill", "waving_hand", 0xe766},
    {"square.grid.3x2.fill", "widgets", 0xe1bd},
    {"macwindow.on.rectangle", "desktop_windows", 0xe30c},
    {"paintpalette.fill", "palette", 0xe40a},
    {"rectangle.stack.fill", "filter_none", 0xe3e0},
    {"hand.raised.fill", "back_hand", 0xe764},
    {"gearshape.fill", "settings", 0xe8b8},
    {"hand.draw.fill", "gesture", 0xe155},
    {"leaf.fill", "eco", 0xea35},
    {"square.dashed", "crop_free", 0xe3c2},
    {"cursorarrow.click.2", "ads_click", 0xe762},
    {"arrow.right.doc.on.clipboard", "drive_file_move", 0xe675},
    {"camera.viewfinder", "screenshot_monitor", 0xec08},
    {"doc.richtext", "picture_as_pdf", 0xe415},
    {"doc.text", "description", 0xe873},
    {"tablecells", "table_chart", 0xe265},
    {"play.rectangle", "slideshow", 0xe41b},
    {"archivebox", "archive", 0xe149},
    {"shippingbox", "inventory_2", 0xe1a1},
    {"chevron.left.forwardslash.chevron.right", "code", 0xe86f},
    {"film", "movie", 0xe02c},
    {"app.badge", "app_registration", 0xef40},
    {"magnifyingglass", "search", 0xe8b6},
    {"ellipsis", "more_horiz", 0xe5d3},
    {"chevron.up", "expand_less", 0xe5ce},
    {"chevron.down", "expand_more", 0xe5cf},
    {"chevron.left", "chevron_left", 0xe5cb},
    {"chevron.right", "chevron_right", 0xe5cc},
    {"tray.and.arrow.down", "move_to_inbox", 0xe168},
    {"list.bullet", "format_list_bulleted", 0xe241},
    {"square.grid.2x2", "grid_view", 0xe9b0},
    {"sun.max.fill", "wb_sunny", 0xe430},
    {"moon.stars.fill", "nights_stay", 0xea46},
    {"cloud.moon.fill", "bedtime", 0xef44},
    {"cloud.fill", "cloud", 0xe2bd},
    {"cloud.fog.fill", "foggy", 0xe818},
    {"cloud.drizzle.fill", "grain", 0xe3ea},
    {"cloud.rain.fill", "water_drop", 0xe798},
    {"cloud.snow.fill", "ac_unit", 0xeb3b},
    {"cloud.bolt.rain.fill", "thunderstorm", 0xebdb},
    {"play.fill", "play_arrow", 0xe037},
    {"pause.fill", "pause", 0xe034},
    {"forward.fill", "fast_forward", 0xe01f},
    {"backward.fill", "fast_rewind", 0xe020},
    {"speaker.fill", "volume_mute", 0xe04e},
    {"speaker.wave.3.fill", "volume_up", 0xe050},
    {"powerplug.fill", "power", 0xe63c},
    {"bolt.fill", "bolt", 0xea0b},
    {"circle", "radio_button_unchecked", 0xe836},
    {"checkmark.circle.fill", "check_circle", 0xe86c},
    {"minus.circle", "remove_circle_outline", 0xe15d},
    {"plus.circle.fill", "add_circle", 0xe147},
    {"arrow.down.circle.fill", "arrow_circle_down", 0xf181},
    {"arrow.up.circle.fill", "arrow_circle_up", 0xf182},
    {"arrow.down", "arrow_downward", 0xe5db},
    {"arrow.up", "arrow_upward", 0xe5d8},
    {"arrow.clockwise", "refresh", 0xe5d5},
    {"arrow.counterclockwise", "undo", 0xe166},
    {"network", "lan", 0xeb2f},
    {"wifi.slash", "wifi_off", 0xe648},
    {"exclamationmark.icloud", "cloud_off", 0xe2c1},
    {"exclamationmark.shield.fill", "gpp_maybe", 0xf014},
    {"photo.on.rectangle.angled", "photo_library", 0xe413},
    {"text.alignleft", "format_align_left", 0xe236},
    {"text.aligncenter", "format_align_center", 0xe234},
    {"text.alignright", "format_align_right", 0xe237},
    {"trash", "delete", 0xe872},
};

// Gives the lookup side of the table. Only the name and the code point go into it; the middle text
// of a row plays no part in finding a glyph and is reached through entries().
const QHash<QString, char32_t>& index()
{
    // Built on the first call and kept until the process ends. C++ runs this initialiser once even
    // if several threads arrive together, and afterwards the hash is only read.
    static const QHash<QString, char32_t> byName = [] {
        QHash<QString, char32_t> map;
        // Names are the keys, so they have to be unique: a repeated name would silently replace
        // the code point of the earlier row. Code points may repeat, as with "pin" and "pin.fill",
        // which both lead to 0xf10d.
        for (const Entry& e : table)
            map.insert(QString::fromLatin1(e.name), e.codepoint);
        return map;
    }();
    return byName;
}

} // namespace

// Offers the rows themselves for callers that need to go through the whole table. Unlike the hash,
// the list keeps the table's order and the middle text of each row.
const QList<Entry>& entries()
{
    // Copied from the array once, on the first call; later calls return a reference to the same
    // list.
    static const QList<Entry> all(std::begin(table), std::end(table));
    return all;
}

// Matches the whole name with its letter case: "clock" gives 0xe192, while "Clock" and "clock."
// give an empty result. Use this one where an unknown name has to be told apart from a known one.
std::optional<char32_t> codepoint(const QString& name)
{
    const auto it = index().constFind(name);
    // Comparing with an iterator from a second index() call works because both calls refer to the
    // same hash. If index() returned by value, the two iterators would belong to different
    // containers.
    if (it == index().constEnd())
        return std::nullopt;
    return *it;
}

char32_t neutralCodepoint() { return 0xe3c6; }

// "trash" gives 0xe872 from its row, while a name without a row, the empty one included, gives
// 0xe3c6. The caller cannot see from the result type that a name was unknown.
char32_t glyphOrNeutral(const QString& name) { return codepoint(name).value_or(neutralCodepoint()); }

} // namespace SymbolTable
