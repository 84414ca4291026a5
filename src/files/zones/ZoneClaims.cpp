/*
 * Works out which entries of a listing one zone shows. `claim` keeps no state: it rebuilds the
 * whole division from the list of zones on each call, so zones asking with the same listing and
 * layout get answers that fit together.
 */
#include "ZoneClaims.h"

#include "FileClassification.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

namespace ZoneClaims {

bool isFolderMode(const QString& mode)
{
    return mode != QLatin1String("shelf") && mode != QLatin1String("tag");
}

QList<FileEntry> claim(const ZoneSettings& zone, const QList<FileEntry>& listing,
                       QList<ZoneSettings> zones)
{
    bool present = false;
    for (const ZoneSettings& other : std::as_const(zones))
        present = present || other.id == zone.id;
    if (!present)
        zones << zone;

    // With one zone on "/d" and another on "/d/Work", the entry "Work" disappears from the first.
    QSet<QString> otherSources;
    for (const ZoneSettings& other : std::as_const(zones)) {
        if (other.id != zone.id && isFolderMode(other.mode))
            otherSources.insert(other.sourcePath);
    }
    const auto visible = [&](const FileEntry& entry) {
        return otherSources.isEmpty() || !otherSources.contains(QDir::cleanPath(entry.path()));
    };

    QList<FileEntry> out;
    if (zone.mode == QLatin1String("everything")) {
        // This mode takes no part in the division: it ignores pins and rules, and shows files that
        // other zones claim as well.
        for (const FileEntry& entry : listing) {
            if (visible(entry))
                out << entry;
        }
        return out;
    }

    // Peers share the source folder and divide it; hidden zones count too.
    QHash<QString, QUuid> pinOwners;
    // A vector keeps the layout order, which decides between rules that overlap.
    std::vector<std::pair<QUuid, FileMatcher>> ruleZones;
    std::optional<QUuid> otherFilesOwner;
    for (const ZoneSettings& peer : std::as_const(zones)) {
        if (peer.sourcePath != zone.sourcePath)
            continue;
        const bool rules = peer.mode == QLatin1String("rules");
        if (!rules && peer.mode != QLatin1String("unsorted"))
            continue;
        for (const QString& name : peer.pinned) {
            // The first zone to pin a name keeps it; later pins of that name have no effect.
            if (!pinOwners.contains(name))
                pinOwners.insert(name, peer.id);
        }
        if (rules)
            ruleZones.emplace_back(peer.id, FileMatcher(peer.match));
        else if (!otherFilesOwner)
            otherFilesOwner = peer.id;
    }
    const bool isOwnerOfRest = otherFilesOwner && *otherFilesOwner == zone.id;

    for (const FileEntry& entry : listing) {
        if (!visible(entry))
            continue;
        const auto pinned = pinOwners.constFind(entry.name);
        if (pinned != pinOwners.cend()) {
            if (*pinned == zone.id)
                out << entry;
            // A pin to another zone settles the matter, even if this zone's rules match the file.
            continue;
        }
        bool taken = false;
        for (const auto& [id, matcher] : ruleZones) {
            if (matcher.matches(entry)) {
                taken = true;
                if (id == zone.id)
                    out << entry;
                // Stops at the first match whoever owns it: if zones A and B both match a file and
                // A comes first, B does not show it.
                break;
            }
        }
        if (!taken && isOwnerOfRest)
            out << entry;
    }
    return out;
}

} // namespace ZoneClaims
