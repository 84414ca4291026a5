#include "ConfigSchema.h"

namespace ConfigSchema {
namespace {
using T = ConfigValue::Type;

ConfigKey text(const char* key, std::optional<ConfigValue> def = ConfigValue(QString()))
{
    return {QString::fromLatin1(key), T::String, def, {}, {}};
}
ConfigKey flag(const char* key, std::optional<ConfigValue> def)
{
    return {QString::fromLatin1(key), T::Bool, def, {}, {}};
}
ConfigKey number(const char* key, std::optional<double> def, std::optional<double> lowest = {},
                 std::optional<double> highest = {})
{
    std::optional<ConfigValue> value;
    if (def)
        value = ConfigValue(*def);
    return {QString::fromLatin1(key), T::Number, value, lowest, highest};
}
ConfigKey list(const char* key) { return {QString::fromLatin1(key), T::List, ConfigValue(QStringList()), {}, {}}; }
} // namespace

QList<ConfigKey> commonKeys()
{
    return {text("title"),         number("layer", 0),
            flag("allDisplays", false), flag("floating", false),
            flag("clickThrough", false), flag("private", false),
            flag("locked", false),      text("material"),
            text("tintHex"),            number("tintOpacity", 0.45),
            text("gradA"),              text("gradB"),
            text("bgImage"),            number("bgBlur", 0, 0, 30),
            number("bgDim", 0.25, 0, 0.8)};
}

QList<ConfigKey> kindKeys(WidgetKind kind)
{
    switch (kind) {
    case WidgetKind::clock:
        // "use24h" follows the locale when missing.
        return {text("style", ConfigValue("digital")), flag("use24h", std::nullopt),
                flag("seconds", false), flag("showDate", true), text("timezone")};
    case WidgetKind::calendar:
        return {flag("mondayFirst", std::nullopt)};
    case WidgetKind::agenda:
        return {number("days", 3)};
    case WidgetKind::systemStats:
        return {text("style", ConfigValue("rings"))};
    case WidgetKind::weather:
        return {text("city", ConfigValue("London")), flag("fahrenheit", std::nullopt)};
    case WidgetKind::notes:
        return {number("fontSize", 14, 8, 72), text("text")};
    case WidgetKind::todo:
        return {list("items")};
    case WidgetKind::launcher:
        return {list("apps"), number("iconSize", 48, 16, 128), flag("labels", false)};
    case WidgetKind::links:
        return {list("links")};
    case WidgetKind::web:
        return {text("url"), number("zoom", 1), flag("mobile", false), number("refresh", 0),
                text("css")};
    case WidgetKind::script:
        return {text("command"), text("approvedCommand", std::nullopt), number("interval", 60),
                text("display", ConfigValue("text")), number("fontSize", 12)};
    case WidgetKind::shortcuts:
        return {list("shortcuts")};
    case WidgetKind::timer:
        return {number("minutes", 25), number("endsAt", std::nullopt),
                number("pausedLeft", std::nullopt)};
    case WidgetKind::photo:
        return {text("folder"), number("interval", 60), flag("shuffle", true), flag("fit", false)};
    case WidgetKind::label:
        return {text("text", ConfigValue("Label")), number("size", 40, 6, 400),
                text("weight", ConfigValue("bold")), text("align", ConfigValue("center")),
                text("colorHex")};
    case WidgetKind::zone:
        return {text("mode", ConfigValue("rules")),
                text("tag"),
                text("accentHex"),
                text("source", std::nullopt), // the Desktop folder
                list("kinds"),
                text("extensions"),
                text("nameContains"),
                list("pinned"),
                text("view", ConfigValue("grid")),
                text("sort", ConfigValue("name")),
                number("iconSize", 44, 16, 128),
                number("spacing", 4, 0, 40),
                number("labelSize", 10.5, 8, 20),
                flag("hideExtensions", false),
                flag("foldersFirst", true),
                flag("typeTabs", false),
                flag("autoCollapse", false),
                list("order"),
                list("items"),
                flag("collapsed", false),
                number("expandedH", 220)};
    case WidgetKind::countdown:
        return {number("target", std::nullopt)};
    case WidgetKind::quote:
        return {number("size", 16), list("quotes")};
    case WidgetKind::crypto:
        return {text("coins", ConfigValue("bitcoin, ethereum, solana")),
                text("currency", ConfigValue("usd"))};
    case WidgetKind::network:
        return {flag("history", true)};
    case WidgetKind::reminders:
    case WidgetKind::calculator:
    case WidgetKind::stopwatch:
    case WidgetKind::progress:
    case WidgetKind::battery:
    case WidgetKind::nowPlaying:
    case WidgetKind::noise:
    case WidgetKind::gpu:
        return {};
    }
    return {};
}

std::optional<ConfigKey> find(WidgetKind kind, const QString& key)
{
    for (const ConfigKey& k : kindKeys(kind)) {
        if (k.key == key)
            return k;
    }
    for (const ConfigKey& k : commonKeys()) {
        if (k.key == key)
            return k;
    }
    return std::nullopt;
}

} // namespace ConfigSchema
