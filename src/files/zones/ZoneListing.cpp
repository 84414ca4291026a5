/*
 * Works out what each zone of a layout shows, in two passes over the widgets. The first reads the
 * source folders and gathers the tags, so that one search can then serve all tag zones. The second
 * fills a ZoneRefreshInput for each zone from those shared results and lets ZoneRefresh::compute
 * pick and order the files. The outcome is a plain list that toJson can turn into JSON.
 */
#include "ZoneListing.h"

#include "Catalogue.h"
#include "ConfigSchema.h"
#include "DirectoryListing.h"
#include "SettingsCodec.h"
#include "TagIndex.h"
#include "TagScanner.h"
#include "ZoneClaims.h"
#include "ZoneRefresh.h"

#include <QJsonObject>
#include <QSet>

namespace ZoneListing {
namespace {

QHash<QString, QStringList> scanTags(const QStringList& tags)
{
    TagScanner::Options options;
    options.tags = QSet<QString>(tags.cbegin(), tags.cend());
    options.cap = TagIndex::resultCap;
    options.dutyCycle = 1;
    return TagScanner::scan(TagIndex::searchRoot(), options).pathsByTag;
}

} // namespace

QList<Zone> describe(const QList<WidgetItem>& widgets, const ListFolder& listFolder,
                     const FindTagged& findTagged)
{
    // Gathered before anything is computed, because the claim of a folder zone is worked out
    // against all the zones and not just its own settings.
    const QList<ZoneSettings> zones = ZoneSettings::zonesIn(widgets);
    QHash<QString, QList<FileEntry>> listings;
    QStringList tags;
    for (const WidgetItem& item : widgets) {
        if (item.kind != WidgetKind::zone)
            continue;
        const ZoneSettings settings = ZoneSettings::of(item.id, item.config);
        if (ZoneClaims::isFolderMode(settings.mode)) {
            // Zones on the same folder share one read. This saves disk work and also lets them
            // divide one and the same listing: with a read each, a file that appears in between
            // would be known to one zone and not to the other.
            if (!listings.contains(settings.sourcePath))
                listings.insert(settings.sourcePath, listFolder
                                                         ? listFolder(settings.sourcePath)
                                                         : DirectoryListing::list(settings.sourcePath));
        } else if (settings.mode == QLatin1String("tag")) {
            const QString tag = ZoneSettings::tagOf(item.config);
            // Blank tags are left out and repeated ones are asked for once, so two zones on the
            // same tag cost one search.
            if (!tag.isEmpty() && !tags.contains(tag))
                tags << tag;
        }
    }
    // Without a tag zone the search is skipped altogether. Otherwise the caller's function takes
    // the place of the scan when one is given.
    const QHash<QString, QStringList> tagged =
        tags.isEmpty() ? QHash<QString, QStringList>()
                       : (findTagged ? findTagged(tags) : scanTags(tags));

    QList<Zone> out;
    for (const WidgetItem& item : widgets) {
        if (item.kind != WidgetKind::zone)
            continue;
        const auto text = [&](const char* key) {
            return ConfigSchema::text(WidgetKind::zone, item.config, QString::fromLatin1(key));
        };
        // The tab, the search text and the lookup stay at their defaults, so compute filters by
        // neither tab nor text and looks paths up on disk.
        ZoneRefreshInput input;
        input.zone = ZoneSettings::of(item.id, item.config);
        input.zones = zones;
        const bool folder = ZoneClaims::isFolderMode(input.zone.mode);
        // Folder zones fill listing, the others fill paths; compute reads just the one that fits
        // the mode. A tag without results gives an empty list and so a zone without files.
        if (folder)
            input.listing = listings.value(input.zone.sourcePath);
        else if (input.zone.mode == QLatin1String("shelf"))
            input.paths =
                ConfigSchema::list(WidgetKind::zone, item.config, QStringLiteral("items"));
        else
            input.paths = tagged.value(ZoneSettings::tagOf(item.config));
        input.sort.sort = text("sort");
        input.sort.foldersFirst =
            ConfigSchema::boolean(WidgetKind::zone, item.config, QStringLiteral("foldersFirst"));
        input.sort.order =
            ConfigSchema::list(WidgetKind::zone, item.config, QStringLiteral("order"));

        Zone zone;
        zone.id = item.id;
        zone.title = text("title");
        // A zone without a title of its own takes the general title of its kind.
        if (zone.title.isEmpty())
            zone.title = Catalogue::kindTitle(WidgetKind::zone);
        zone.mode = input.zone.mode;
        zone.source = folder ? input.zone.sourcePath : QString();
        zone.files = ZoneRefresh::compute(input).files;
        out << zone;
    }
    return out;
}

QJsonArray toJson(const QList<Zone>& zones)
{
    QJsonArray out;
    for (const Zone& zone : zones) {
        QJsonArray files;
        for (const FileEntry& entry : zone.files) {
            files.append(QJsonObject{{QStringLiteral("name"), entry.name},
                                     {QStringLiteral("path"), entry.path()}});
        }
        out.append(QJsonObject{{QStringLiteral("id"), SettingsCodec::uuidText(zone.id)},
                               {QStringLiteral("title"), zone.title},
                               {QStringLiteral("mode"), zone.mode},
                               {QStringLiteral("source"), zone.source},
                               {QStringLiteral("files"), files}});
    }
    return out;
}

} // namespace ZoneListing
