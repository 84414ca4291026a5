/*
 * Small functions that turn configuration values into form text and back, or return edited copies
 * of maps and lists. Arguments taken by value are changed locally, so the caller's own stay as
 * they were.
 */
#include "ConfigEdits.h"

#include <algorithm>

namespace ConfigEdits {

ConfigMap with(ConfigMap config, const QString& key, const std::optional<ConfigValue>& value)
{
    if (value)
        config.insert(key, *value);
    else
        config.remove(key);
    return config;
}

// Both keys change in the same returned map, so it never pairs a new command with an older
// approval.
ConfigMap withCommand(ConfigMap config, const QString& command)
{
    config.insert(QStringLiteral("command"), ConfigValue(command));
    config.insert(QStringLiteral("approvedCommand"), ConfigValue(command));
    return config;
}

QString quotesText(const QStringList& quotes)
{
    return quotes.join(QLatin1Char('\n'));
}

QStringList quotesFromText(const QString& text)
{
    return text.split(QLatin1Char('\n'));
}

std::pair<QString, QString> splitLink(const QString& entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    // Both sides of the first bar must be non-empty: "a|b|c" gives "a" and "b|c", while "|b" and
    // "a|" come back whole in both places.
    if (bar > 0 && bar < entry.size() - 1)
        return {entry.left(bar), entry.mid(bar + 1)};
    return {entry, entry};
}

QString joinLink(const QString& name, const QString& url)
{
    return name + QLatin1Char('|') + url;
}

QStringList removingAll(QStringList list, const QString& value)
{
    list.removeAll(value);
    return list;
}

QStringList appendingNew(QStringList list, const QStringList& additions)
{
    for (const QString& item : additions) {
        // The check runs against the growing list, so repeats within the additions are added once:
        // [a] with [b, b] gives [a, b].
        if (!list.contains(item))
            list.append(item);
    }
    return list;
}

QStringList shortcutNames(const QString& output)
{
    QStringList names;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        QString name = line;
        // Lines ending in CR LF keep the CR after the split; removing it also lets a blank line
        // count as empty.
        if (name.endsWith(QLatin1Char('\r')))
            name.chop(1);
        if (!name.isEmpty())
            names.append(name);
    }
    // Plain ascending order of the texts, not a locale collation.
    std::sort(names.begin(), names.end());
    return names;
}

QString timeZoneTitle(const QString& id)
{
    QString title = id;
    return title.replace(QLatin1Char('_'), QLatin1Char(' '));
}

} // namespace ConfigEdits
