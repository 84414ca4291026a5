/*
 * Maps widget kinds to names and back through one table, and gives each kind its smallest size
 * through a switch.
 */
#include "WidgetKind.h"

#include "EnumNames.h"

namespace {
// Entries stand in the enum's order, from `clock` at 0 to `gpu` at 27. A new kind needs an entry
// at the same position here and a higher widgetKindCount.
constexpr EnumNames<WidgetKind, widgetKindCount> names{{
    "clock", "calendar", "agenda", "systemStats", "weather", "notes", "todo",
    "nowPlaying", "launcher", "links", "web", "script", "shortcuts", "timer",
    "photo", "label", "zone", "calculator", "stopwatch", "countdown", "progress",
    "quote", "battery", "reminders", "crypto", "noise", "network", "gpu",
}};
} // namespace

QString widgetKindName(WidgetKind kind) { return names.name(kind); }
std::optional<WidgetKind> widgetKindFromName(const QString& name) { return names.value(name); }
std::array<WidgetKind, widgetKindCount> allWidgetKinds() { return names.all(); }

MinimumSize minimumSize(WidgetKind kind)
{
    switch (kind) {
    case WidgetKind::clock:
    case WidgetKind::timer:
    case WidgetKind::stopwatch:
    case WidgetKind::countdown:
    case WidgetKind::battery:
    case WidgetKind::network:
    case WidgetKind::gpu:
        return {120, 90};
    case WidgetKind::label:
        return {80, 38};
    case WidgetKind::zone:
        return {160, 38};
    // A kind without its own case lands here: `photo`, for example, gets 150 by 110.
    default:
        return {150, 110};
    }
}
