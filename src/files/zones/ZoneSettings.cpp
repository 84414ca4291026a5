/*
 * Reads the raw configuration of a zone into plain values that can be copied and compared. The
 * small readers for source, match and tag can be called on their own, while of combines the first
 * two with the mode and the pinned names, and zonesIn applies it to a whole layout.
 */
#include "ZoneSettings.h"

#include "ConfigSchema.h"
#include "DirectoryModel.h"

namespace {
QString zoneText(const ConfigMap& config, const char* key)
{
    return ConfigSchema::text(WidgetKind::zone, config, QString::fromLatin1(key));
}
} // namespace

ZoneSettings ZoneSettings::of(const QUuid& id, const ConfigMap& config)
{
    ZoneSettings out;
    out.id = id;
    out.mode = zoneText(config, "mode");
    out.sourcePath = sourcePathOf(config);
    out.match = matchOf(config);
    out.pinned = ConfigSchema::list(WidgetKind::zone, config, QStringLiteral("pinned"));
    return out;
}

QList<ZoneSettings> ZoneSettings::zonesIn(const QList<WidgetItem>& widgets)
{
    QList<ZoneSettings> out;
    for (const WidgetItem& item : widgets) {
        // Other widgets are passed over, so a position in the result is not a position in widgets.
        if (item.kind == WidgetKind::zone)
            out << of(item.id, item.config);
    }
    return out;
}

QString ZoneSettings::sourcePathOf(const ConfigMap& config)
{
    return DirectoryModel::standardizedPath(zoneText(config, "source"));
}

FileMatch ZoneSettings::matchOf(const ConfigMap& config)
{
    FileMatch match;
    for (const QString& name : ConfigSchema::list(WidgetKind::zone, config, QStringLiteral("kinds"))) {
        if (const auto kind = fileKindFromName(name))
            match.kinds << *kind;
    }
    match.extensions = zoneText(config, "extensions");
    match.nameContains = zoneText(config, "nameContains");
    return match;
}

QString ZoneSettings::tagOf(const ConfigMap& config)
{
    // A tag of white space alone comes out empty.
    return zoneText(config, "tag").trimmed();
}
