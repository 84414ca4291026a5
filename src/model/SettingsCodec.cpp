/*
 * Translates the settings to indented JSON and back. Encoding builds nested objects from the small
 * per-type writers; decoding parses the bytes and hands each part to its matching reader. Readers
 * report an unusable value as nullopt, and the caller decides what that costs: a simple field
 * keeps its default, a widget or rule is left out of its list. Only a document that is not JSON,
 * or whose root is not an object, fails as a whole. Keys are repeated as literals on both sides,
 * so a renamed key must change in both.
 */
#include "SettingsCodec.h"

#include "JsonNumber.h"
#include "WidgetRepair.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace SettingsCodec {
namespace {

// ---- writing ----

QJsonObject rectToJson(const CodableRect& r)
{
    // A coordinate that is not finite ends up as null in the text, which readRectNumber turns back
    // into NaN.
    return QJsonObject{{QStringLiteral("x"), jsonNumber(r.x)},
                       {QStringLiteral("y"), jsonNumber(r.y)},
                       {QStringLiteral("w"), jsonNumber(r.w)},
                       {QStringLiteral("h"), jsonNumber(r.h)}};
}

QJsonObject themeToJson(const Theme& t)
{
    // Enum values are stored by name, not by number, so reordering an enum does not change the
    // meaning of saved documents.
    return QJsonObject{{QStringLiteral("name"), t.name},
                       {QStringLiteral("material"), materialStyleName(t.material)},
                       {QStringLiteral("tintHex"), t.tintHex},
                       {QStringLiteral("tintOpacity"), jsonNumber(t.tintOpacity)},
                       {QStringLiteral("solidHex"), t.solidHex},
                       {QStringLiteral("gradientA"), t.gradientA},
                       {QStringLiteral("gradientB"), t.gradientB},
                       {QStringLiteral("accentHex"), t.accentHex},
                       {QStringLiteral("cornerRadius"), jsonNumber(t.cornerRadius)},
                       {QStringLiteral("font"), fontStyleName(t.font)},
                       {QStringLiteral("appearance"), appearanceModeName(t.appearance)},
                       {QStringLiteral("shadow"), t.shadow},
                       {QStringLiteral("border"), t.border},
                       {QStringLiteral("opacity"), jsonNumber(t.opacity)},
                       {QStringLiteral("padding"), jsonNumber(t.padding)}};
}

QJsonObject profileToJson(const Profile& p)
{
    // An array keeps the widgets in their list order, which reading restores.
    QJsonArray widgets;
    for (const WidgetItem& item : p.widgets)
        widgets.append(widgetItemToJson(item));
    return QJsonObject{{QStringLiteral("id"), uuidText(p.id)},
                       {QStringLiteral("name"), p.name},
                       {QStringLiteral("symbol"), p.symbol},
                       {QStringLiteral("widgets"), widgets}};
}

QJsonObject matchToJson(const FileMatch& m)
{
    QJsonArray kinds;
    for (FileKind k : m.kinds)
        kinds.append(fileKindName(k));
    return QJsonObject{{QStringLiteral("kinds"), kinds},
                       {QStringLiteral("extensions"), m.extensions},
                       {QStringLiteral("nameContains"), m.nameContains}};
}

QJsonObject ruleToJson(const OrganizerRule& r)
{
    // readRule needs each of these keys in its expected type; a rule written without one would be
    // dropped on the next load.
    return QJsonObject{{QStringLiteral("id"), uuidText(r.id)},
                       {QStringLiteral("name"), r.name},
                       {QStringLiteral("enabled"), r.enabled},
                       {QStringLiteral("sourcePath"), r.sourcePath},
                       {QStringLiteral("match"), matchToJson(r.match)},
                       {QStringLiteral("destinationPath"), r.destinationPath}};
}

// ---- reading ----

std::optional<QString> readString(const QJsonValue& v)
{
    // The type must match exactly: a number or null is not converted to text, so the field's
    // default stays.
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

std::optional<bool> readBool(const QJsonValue& v)
{
    if (v.isBool())
        return v.toBool();
    return std::nullopt;
}

std::optional<int> readInteger(const QJsonValue& v)
{
    const auto n = readJsonNumber(v);
    // The checks run before the cast because converting an out-of-range double to int is
    // undefined. 3.0 passes as 3, while 3.5 and 3000000000 are refused.
    if (!n || !std::isfinite(*n) || std::trunc(*n) != *n ||
        std::abs(*n) > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(*n);
}

// Assigns only when a value was read. A missing key and one of the wrong type both arrive as
// nullopt, so either leaves the field at the default it was constructed with.
template <typename T>
void readInto(T& field, std::optional<T> value)
{
    if (value)
        field = *value;
}

// A rectangle field holding null is what a non-finite number was written as.
std::optional<double> readRectNumber(const QJsonValue& v)
{
    // A missing key is undefined rather than null in Qt, so it does not become NaN here; it falls
    // through and yields nullopt.
    if (v.isNull())
        return std::numeric_limits<double>::quiet_NaN();
    return readJsonNumber(v);
}

std::optional<CodableRect> readRect(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const auto x = readRectNumber(o.value(QLatin1String("x")));
    const auto y = readRectNumber(o.value(QLatin1String("y")));
    const auto w = readRectNumber(o.value(QLatin1String("w")));
    const auto h = readRectNumber(o.value(QLatin1String("h")));
    // All four numbers must be present, since no default could stand in for a missing edge. NaN
    // counts as present and passes.
    if (!x || !y || !w || !h)
        return std::nullopt;
    return CodableRect{*x, *y, *w, *h};
}

Theme readTheme(const QJsonObject& o)
{
    // Starts from the default theme, so a document lacking some keys still gives a complete one.
    Theme t;
    readInto(t.name, readString(o.value(QLatin1String("name"))));
    // Enum fields take two steps, text and then name lookup. Failing either leaves the default, so
    // an unknown style name does not spoil the rest of the theme.
    if (auto s = readString(o.value(QLatin1String("material"))))
        readInto(t.material, materialStyleFromName(*s));
    readInto(t.tintHex, readString(o.value(QLatin1String("tintHex"))));
    readInto(t.tintOpacity, readJsonNumber(o.value(QLatin1String("tintOpacity"))));
    readInto(t.solidHex, readString(o.value(QLatin1String("solidHex"))));
    readInto(t.gradientA, readString(o.value(QLatin1String("gradientA"))));
    readInto(t.gradientB, readString(o.value(QLatin1String("gradientB"))));
    readInto(t.accentHex, readString(o.value(QLatin1String("accentHex"))));
    readInto(t.cornerRadius, readJsonNumber(o.value(QLatin1String("cornerRadius"))));
    if (auto s = readString(o.value(QLatin1String("font"))))
        readInto(t.font, fontStyleFromName(*s));
    if (auto s = readString(o.value(QLatin1String("appearance"))))
        readInto(t.appearance, appearanceModeFromName(*s));
    readInto(t.shadow, readBool(o.value(QLatin1String("shadow"))));
    readInto(t.border, readBool(o.value(QLatin1String("border"))));
    readInto(t.opacity, readJsonNumber(o.value(QLatin1String("opacity"))));
    readInto(t.padding, readJsonNumber(o.value(QLatin1String("padding"))));
    return t;
}

std::optional<ConfigMap> readConfig(const QJsonValue& json)
{
    // Differs from an empty object: nullopt leaves the widget's own config untouched, while an
    // empty object replaces it with an empty map.
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    ConfigMap config;
    // An entry that cannot be read costs that key only: the others hold the user's texts.
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (auto value = ConfigValue::fromJson(it.value()))
            config.insert(it.key(), *value);
    }
    return config;
}

std::optional<QMap<QString, CodableRect>> readDisplayFrames(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    QMap<QString, CodableRect> frames;
    for (auto it = o.begin(); it != o.end(); ++it) {
        auto rect = readRect(it.value());
        // Unlike the config map, this one is all or nothing: with three frames of which one is
        // malformed, none is taken and the widget keeps its default map.
        if (!rect)
            return std::nullopt;
        frames.insert(it.key(), *rect);
    }
    return frames;
}

Profile readProfile(const QJsonObject& o)
{
    Profile p;
    // An unreadable id leaves the random one the profile was constructed with, so the profile
    // survives, but a stored activeProfileID no longer matches it.
    readInto(p.id, readUuid(o.value(QLatin1String("id"))));
    readInto(p.name, readString(o.value(QLatin1String("name"))));
    readInto(p.symbol, readString(o.value(QLatin1String("symbol"))));
    // Anything other than an array, including a missing key, converts to an empty one, so the
    // profile loads without widgets.
    const QJsonArray widgets = o.value(QLatin1String("widgets")).toArray();
    for (const QJsonValue& element : widgets) {
        // Each widget passes through repair before it joins the profile, so rectangles holding NaN
        // reach repairWidget and not the rest of the program directly.
        if (auto item = widgetItemFromJson(element))
            p.widgets.append(repairWidget(*item));
    }
    return p;
}

std::optional<FileMatch> readMatch(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const QJsonValue kinds = o.value(QLatin1String("kinds"));
    const auto extensions = readString(o.value(QLatin1String("extensions")));
    const auto nameContains = readString(o.value(QLatin1String("nameContains")));
    // Strict on purpose of meaning: a match with one criterion missing would select different
    // files than the stored one, so it is refused whole.
    if (!kinds.isArray() || !extensions || !nameContains)
        return std::nullopt;
    FileMatch m;
    for (const QJsonValue& k : kinds.toArray()) {
        const auto kind = fileKindFromName(k.toString());
        // One unknown kind refuses the entire match, and through readRule the rule too. Skipping
        // just that kind would leave a different selection.
        if (!k.isString() || !kind)
            return std::nullopt;
        m.kinds.append(*kind);
    }
    m.extensions = *extensions;
    m.nameContains = *nameContains;
    return m;
}

std::optional<OrganizerRule> readRule(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const auto id = readUuid(o.value(QLatin1String("id")));
    const auto name = readString(o.value(QLatin1String("name")));
    const auto enabled = readBool(o.value(QLatin1String("enabled")));
    const auto source = readString(o.value(QLatin1String("sourcePath")));
    const auto match = readMatch(o.value(QLatin1String("match")));
    const auto destination = readString(o.value(QLatin1String("destinationPath")));
    // No defaults are filled in here. `enabled` defaults to true, for example, so a rule whose
    // flag is unreadable would otherwise be switched on and could move files.
    if (!id || !name || !enabled || !source || !match || !destination)
        return std::nullopt;
    // Aggregate initialization goes by position, so this order must follow the declaration order
    // in OrganizerRule. Swapping the two path strings would still compile.
    return OrganizerRule{*id, *name, *enabled, *source, *match, *destination};
}

} // namespace

// Gives 36 characters in upper case without braces, the length readUuid insists on.
QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

std::optional<QUuid> readUuid(const QJsonValue& json)
{
    if (!json.isString())
        return std::nullopt;
    const QString text = json.toString();
    // 32 hex digits and 4 hyphens. QUuid::fromString also takes the form with braces, which has 38
    // characters and is refused here.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    // A null id is what fromString returns for malformed text, but it is also the proper result
    // for the all-zero text; comparing the text tells the two apart.
    if (id.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

QJsonObject widgetItemToJson(const WidgetItem& item)
{
    QJsonObject config;
    for (auto it = item.config.cbegin(); it != item.config.cend(); ++it) {
        // JSON has no non-finite numbers; such an entry would come back as null.
        if (!it.value().isStorable())
            continue;
        config.insert(it.key(), it.value().toJson());
    }
    // Written even when empty, so reading gives back an empty map and not a missing one.
    QJsonObject frames;
    for (auto it = item.displayFrames.cbegin(); it != item.displayFrames.cend(); ++it)
        frames.insert(it.key(), rectToJson(it.value()));
    return QJsonObject{{QStringLiteral("id"), uuidText(item.id)},
                       {QStringLiteral("kind"), widgetKindName(item.kind)},
                       {QStringLiteral("frame"), rectToJson(item.frame)},
                       {QStringLiteral("config"), config},
                       {QStringLiteral("hidden"), item.hidden},
                       {QStringLiteral("displayFrames"), frames}};
}

std::optional<WidgetItem> widgetItemFromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.toObject();
    const auto kindName = readString(o.value(QLatin1String("kind")));
    // An unknown kind name gives nullopt just as a missing one does.
    const auto kind = kindName ? widgetKindFromName(*kindName) : std::nullopt;
    const auto frame = readRect(o.value(QLatin1String("frame")));
    // Kind and frame are the only parts a widget cannot do without. The others fall back to their
    // defaults below.
    if (!kind || !frame)
        return std::nullopt;
    WidgetItem item;
    // Without a readable id the widget keeps the one it was constructed with.
    readInto(item.id, readUuid(o.value(QLatin1String("id"))));
    item.kind = *kind;
    item.frame = *frame;
    readInto(item.config, readConfig(o.value(QLatin1String("config"))));
    readInto(item.hidden, readBool(o.value(QLatin1String("hidden"))));
    readInto(item.displayFrames, readDisplayFrames(o.value(QLatin1String("displayFrames"))));
    return item;
}

// Builds the whole document in memory and returns its text; writing it to disk is left to the
// caller.
QByteArray encode(const AppSettings& s)
{
    QJsonArray profiles;
    for (const Profile& p : s.profiles)
        profiles.append(profileToJson(p));
    QJsonArray rules;
    for (const OrganizerRule& r : s.rules)
        rules.append(ruleToJson(r));
    // QJsonObject keeps its keys sorted, so every level is written in ascending key order.
    QJsonObject o{{QStringLiteral("theme"), themeToJson(s.theme)},
                  {QStringLiteral("profiles"), profiles},
                  {QStringLiteral("gridSize"), jsonNumber(s.gridSize)},
                  {QStringLiteral("snapToGrid"), s.snapToGrid},
                  {QStringLiteral("magneticEdges"), s.magneticEdges},
                  {QStringLiteral("rules"), rules},
                  {QStringLiteral("hotkeysEnabled"), s.hotkeysEnabled},
                  {QStringLiteral("onboarded"), s.onboarded},
                  {QStringLiteral("zonesReplaceIcons"), s.zonesReplaceIcons},
                  {QStringLiteral("doubleClickDesktop"), s.doubleClickDesktop},
                  {QStringLiteral("hoverHandles"), s.hoverHandles},
                  {QStringLiteral("restoreIconsOnQuit"), s.restoreIconsOnQuit},
                  {QStringLiteral("allowNetwork"), s.allowNetwork},
                  {QStringLiteral("migrationVersion"), s.migrationVersion}};
    // With no active profile the key is omitted instead of written as null. Decoding treats the
    // missing key as no active profile, so the state survives a round trip.
    if (s.activeProfileID)
        o.insert(QStringLiteral("activeProfileID"), uuidText(*s.activeProfileID));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Fails only on the two checks at the top. Past them, damage costs just the affected field or
// element, so a success does not mean that all of the document was understood.
Result<AppSettings> decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return Error{QStringLiteral("The file is not valid JSON: %1").arg(error.errorString())};
    // Valid JSON can still have an array at its root, which holds no keys to read.
    if (!document.isObject())
        return Error{QStringLiteral("The file does not hold a settings document.")};
    const QJsonObject o = document.object();

    // Each setting absent from the document keeps the value this default construction gives it.
    AppSettings s;
    if (const QJsonValue theme = o.value(QLatin1String("theme")); theme.isObject())
        s.theme = readTheme(theme.toObject());
    // Arrays are read element by element, keeping what can be read.
    for (const QJsonValue& element : o.value(QLatin1String("profiles")).toArray()) {
        // An element that is not an object is skipped; an empty object still becomes a profile
        // with default name and symbol.
        if (element.isObject())
            s.profiles.append(readProfile(element.toObject()));
    }
    // Assigned directly and not through readInto, because nullopt is itself a meaningful value
    // here: no profile is active. The id is not compared with the profiles just read.
    s.activeProfileID = readUuid(o.value(QLatin1String("activeProfileID")));
    readInto(s.gridSize, readJsonNumber(o.value(QLatin1String("gridSize"))));
    readInto(s.snapToGrid, readBool(o.value(QLatin1String("snapToGrid"))));
    readInto(s.magneticEdges, readBool(o.value(QLatin1String("magneticEdges"))));
    for (const QJsonValue& element : o.value(QLatin1String("rules")).toArray()) {
        // A rule that cannot be read in full is left out, and the remaining rules keep their
        // order.
        if (auto rule = readRule(element))
            s.rules.append(*rule);
    }
    readInto(s.hotkeysEnabled, readBool(o.value(QLatin1String("hotkeysEnabled"))));
    readInto(s.onboarded, readBool(o.value(QLatin1String("onboarded"))));
    readInto(s.zonesReplaceIcons, readBool(o.value(QLatin1String("zonesReplaceIcons"))));
    readInto(s.doubleClickDesktop, readBool(o.value(QLatin1String("doubleClickDesktop"))));
    readInto(s.hoverHandles, readBool(o.value(QLatin1String("hoverHandles"))));
    readInto(s.restoreIconsOnQuit, readBool(o.value(QLatin1String("restoreIconsOnQuit"))));
    readInto(s.allowNetwork, readBool(o.value(QLatin1String("allowNetwork"))));
    // The stored version is passed on unchanged and no migration happens here; migrate compares
    // this number to decide which steps still apply.
    readInto(s.migrationVersion, readInteger(o.value(QLatin1String("migrationVersion"))));
    return s;
}

} // namespace SettingsCodec
