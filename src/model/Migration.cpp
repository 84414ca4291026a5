/*
 * Upgrades a copy of the settings in one pass over the profiles' widgets, then stamps the newest
 * version, so migrating the result again changes nothing.
 */
#include "Migration.h"

AppSettings migrate(AppSettings settings)
{
    if (settings.migrationVersion >= currentMigrationVersion)
        return settings;
    const int from = settings.migrationVersion;
    for (Profile& profile : settings.profiles) {
        for (WidgetItem& item : profile.widgets) {
            // Title and mode must both match, so a zone titled otherwise keeps its title.
            if (from < 1 && item.kind == WidgetKind::zone &&
                item.config.value(QStringLiteral("title")) == ConfigValue("Inbox") &&
                item.config.value(QStringLiteral("mode")) == ConfigValue("unsorted")) {
                item.config.insert(QStringLiteral("title"), ConfigValue("Other Files"));
            }
            // No version test is needed: the early return leaves only documents below version 2,
            // which is this step.
            if (item.kind == WidgetKind::script) {
                const auto command = item.config.constFind(QStringLiteral("command"));
                if (command != item.config.cend())
                    item.config.insert(QStringLiteral("approvedCommand"), command.value());
                else
                    item.config.remove(QStringLiteral("approvedCommand"));
            }
        }
    }
    settings.migrationVersion = currentMigrationVersion;
    return settings;
}
