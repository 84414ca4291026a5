/*
 * Declares the configuration keys of widget kinds and turns a stored configuration into the values
 * a widget sees. read() is the centre: it finds the key's declaration through find(), checks the
 * stored value against it, and falls back to the fixed default or to computedDefault(). The typed
 * functions at the end wrap read() and replace a missing result with an empty value. Nothing here
 * changes the stored map, so corrected values exist in the result alone.
 */
#include "ConfigSchema.h"

#include "UserFolders.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ConfigSchema {
namespace {
using T = ConfigValue::Type;

// Without a second argument the default is an empty text, which is not the same as no default.
// Passing nullopt makes read() try computedDefault(), and a missing key then gives nothing if that
// has no answer either.
ConfigKey text(const char* key, std::optional<ConfigValue> def = ConfigValue(QString()))
{
    return {QString::fromLatin1(key), T::String, def, {}, {}, {}, {}};
}
// The default must be one of the allowed texts, since read() returns it without checking it
// against them.
ConfigKey choice(const char* key, const char* def, QStringList allowed)
{
    return {QString::fromLatin1(key), T::String, ConfigValue(def), {}, {}, allowed, {}};
}
ConfigKey flag(const char* key, std::optional<ConfigValue> def)
{
    return {QString::fromLatin1(key), T::Bool, def, {}, {}, {}, {}};
}
// The bounds are inclusive, and leaving one out keeps that side open. They apply to stored
// numbers; the default is returned as written and so must lie within them itself.
ConfigKey number(const char* key, std::optional<double> def, std::optional<double> lowest = {},
                 std::optional<double> highest = {})
{
    std::optional<ConfigValue> value;
    if (def)
        value = ConfigValue(*def);
    return {QString::fromLatin1(key), T::Number, value, lowest, highest, {}, {}};
}
ConfigKey numberChoice(const char* key, double def, QList<double> allowed)
{
    return {QString::fromLatin1(key), T::Number, ConfigValue(def), {}, {}, {}, allowed};
}
ConfigKey list(const char* key)
{
    return {QString::fromLatin1(key), T::List, ConfigValue(QStringList()), {}, {}, {}, {}};
}
QStringList texts(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(QString::fromLatin1(item));
    return out;
}
} // namespace

QList<ConfigKey> commonKeys()
{
    return {text("title"),
            number("layer", 0),
            flag("allDisplays", false),
            flag("floating", false),
            flag("clickThrough", false),
            flag("private", false),
            flag("locked", false),
            text("material"),
            text("tintHex"),
            number("tintOpacity", 0.45),
            text("gradA"),
            text("gradB"),
            text("bgImage"),
            number("bgBlur", 0, 0, 30),
            number("bgDim", 0.25, 0, 0.8)};
}

// A key declared here hides a common key of the same name, because find() looks here first:
// "title" defaults to "Zone" for a zone and to an empty text elsewhere. The list is made anew on
// each call.
QList<ConfigKey> kindKeys(WidgetKind kind)
{
    switch (kind) {
    case WidgetKind::clock:
        // "use24h" follows the locale when missing.
        return {choice("style", "digital", texts({"digital", "flip", "analog", "stacked"})),
                flag("use24h", std::nullopt), flag("seconds", false), flag("showDate", true),
                text("timezone")};
    case WidgetKind::calendar:
        return {flag("mondayFirst", std::nullopt)};
    case WidgetKind::agenda:
        return {number("days", 3)};
    case WidgetKind::systemStats:
        return {choice("style", "rings", texts({"rings", "bars", "network"}))};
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
        return {text("url"), number("zoom", 1), flag("mobile", false),
                numberChoice("refresh", 0, {0, 1, 5, 15, 60}), text("css")};
    case WidgetKind::script:
        return {text("command"), text("approvedCommand", std::nullopt),
                numberChoice("interval", 60, {0, 5, 30, 60, 300, 900, 3600}),
                choice("display", "text", texts({"text", "mono", "big"})), number("fontSize", 12)};
    case WidgetKind::shortcuts:
        return {list("shortcuts")};
    case WidgetKind::timer:
        return {number("minutes", 25), number("endsAt", std::nullopt),
                number("pausedLeft", std::nullopt)};
    case WidgetKind::photo:
        return {text("folder"), numberChoice("interval", 60, {10, 60, 300, 1800, 3600}),
                flag("shuffle", true), flag("fit", false)};
    case WidgetKind::label:
        return {text("text", ConfigValue("Label")), number("size", 40, 6, 400),
                choice("weight", "bold", texts({"light", "regular", "bold", "black"})),
                choice("align", "center", texts({"left", "center", "right"})), text("colorHex")};
    case WidgetKind::zone:
        return {text("title", ConfigValue("Zone")),
                choice("mode", "rules", texts({"rules", "unsorted", "everything", "shelf", "tag"})),
                text("tag"),
                text("accentHex"),
                text("source", std::nullopt), // the Desktop folder
                list("kinds"),
                text("extensions"),
                text("nameContains"),
                list("pinned"),
                choice("view", "grid", texts({"grid", "list"})),
                choice("sort", "name", texts({"name", "date", "kind", "size", "custom"})),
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
    // Kinds without keys of their own are listed by name, and the switch has no default label, so
    // a compiler can warn when a new enumerator is not handled.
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

// Qt writes the AM/PM marker as "AP" or "ap", hence the search for the letter in either case:
// "h:mm AP" means a 12-hour clock, "HH:mm" a 24-hour one.
bool localeUses24Hour()
{
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    return !format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

bool localeWeekStartsMonday()
{
    return QLocale::system().firstDayOfWeek() == Qt::Monday;
}

// Qt has a separate value for the British imperial system, which therefore gives false here, as
// metric does.
bool localeUsesFahrenheit()
{
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
}

// Covers the keys that depend on the system or the clock, so their declarations carry no fixed
// default. A new key of this sort needs both a nullopt default in kindKeys() and a branch here.
std::optional<ConfigValue> computedDefault(WidgetKind kind, const QString& key,
                                           const QDateTime& now)
{
    if (kind == WidgetKind::clock && key == QLatin1String("use24h"))
        return ConfigValue(localeUses24Hour());
    if (kind == WidgetKind::calendar && key == QLatin1String("mondayFirst"))
        return ConfigValue(localeWeekStartsMonday());
    if (kind == WidgetKind::weather && key == QLatin1String("fahrenheit"))
        return ConfigValue(localeUsesFahrenheit());
    if (kind == WidgetKind::zone && key == QLatin1String("source"))
        return ConfigValue(UserFolders::desktop());
    // Counted from now at each read: 1,000,000 gives 3,592,000. Until a target is stored, the
    // countdown therefore moves along with the clock and stays 30 days away.
    if (kind == WidgetKind::countdown && key == QLatin1String("target"))
        return ConfigValue(double(now.toSecsSinceEpoch()) + defaultCountdownSpan);
    return std::nullopt;
}

std::optional<ConfigValue> read(WidgetKind kind, const ConfigMap& config, const QString& key,
                                const QDateTime& now)
{
    const auto schema = find(kind, key);
    if (!schema)
        return std::nullopt;
    // A fixed default takes precedence over a computed one. For "approvedCommand", "endsAt" and
    // "pausedLeft" neither exists, so the caller gets nothing and can tell that the key is unset.
    const auto fallback = [&]() -> std::optional<ConfigValue> {
        if (schema->defaultValue)
            return schema->defaultValue;
        return computedDefault(kind, key, now);
    };
    const auto stored = config.constFind(key);
    // Types are not converted: a script's "fontSize" stored as the text "20" reads as 12, the
    // default. Past this check the stored type equals the declared one, which is why the accessors
    // below can be dereferenced without a test.
    if (stored == config.cend() || stored->type() != schema->type)
        return fallback();
    if (schema->type == T::Number) {
        const double value = *stored->toNumber();
        // Must come before the limits, as NaN would pass through std::max and std::min, and
        // infinity would turn into a bound. A key without bounds hands the stored value on
        // unchanged.
        if (!std::isfinite(value))
            return schema->lowest || schema->highest ? fallback() : std::optional(*stored);
        // A countdown's target must lie after 1970 to count.
        if (kind == WidgetKind::countdown && key == QLatin1String("target") && value <= 0)
            return fallback();
        // For the "fontSize" of notes, limited to 8 to 72, a stored 100 reads as 72 and a stored 3
        // as 8.
        double limited = value;
        if (schema->lowest)
            limited = std::max(limited, *schema->lowest);
        if (schema->highest)
            limited = std::min(limited, *schema->highest);
        return ConfigValue(limited);
    }
    // An empty list of allowed texts marks free text. For a choice the match is exact, case
    // included: a clock style of "Flip" reads as "digital".
    if (schema->type == T::String && !schema->allowedTexts.isEmpty() &&
        !schema->allowedTexts.contains(*stored->toString()))
        return fallback();
    return *stored;
}

// A missing key without a default and a stored empty text look the same here; use read() where the
// difference matters, as with "approvedCommand".
QString text(WidgetKind kind, const ConfigMap& config, const QString& key)
{
    const auto value = read(kind, config, key);
    return value ? value->toString().value_or(QString()) : QString();
}

// An unset "endsAt" or "pausedLeft" gives 0, just like a stored 0, so read() is needed to tell
// them apart.
double number(WidgetKind kind, const ConfigMap& config, const QString& key)
{
    const auto value = read(kind, config, key);
    return value ? value->toNumber().value_or(0) : 0;
}

bool boolean(WidgetKind kind, const ConfigMap& config, const QString& key)
{
    const auto value = read(kind, config, key);
    return value ? value->toBool().value_or(false) : false;
}

QStringList list(WidgetKind kind, const ConfigMap& config, const QString& key)
{
    const auto value = read(kind, config, key);
    return value ? value->toList().value_or(QStringList()) : QStringList();
}

} // namespace ConfigSchema
