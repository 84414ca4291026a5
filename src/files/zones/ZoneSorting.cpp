/*
 * Orders the entries of a zone by sorting a list of their positions and moving the entries just
 * once at the end. Because the entries stay put meanwhile, keys worked out beforehand can be
 * looked up by the same positions. Date, size and kind each have their own comparison; name and
 * custom share the one by name.
 */
#include "ZoneSorting.h"

#include "FileClassification.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace ZoneSorting {
namespace {

QCollator nameCollator()
{
    // The C locale collates by code point, which neither ignores case nor reads numbers; a
    // session without a language still gets the ordering people expect.
    const QLocale locale = QLocale().language() == QLocale::C
                               ? QLocale(QLocale::English, QLocale::UnitedStates)
                               : QLocale();
    QCollator collator(locale);
    // Puts "file 2" before "file 10", which a comparison by character would turn round.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Sort keys are made once per entry: comparing keys is far cheaper than collating names in
// every comparison of a large listing.
std::vector<QCollatorSortKey> nameKeys(const QList<FileEntry>& entries)
{
    const QCollator collator = nameCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(entries.size()));
    for (const FileEntry& entry : entries)
        keys.push_back(collator.sortKey(entry.name));
    return keys;
}

// A package is a directory on disk but is ordered among the files.
bool isFolder(const FileEntry& entry) { return entry.isDirectory && !entry.isPackage; }

// Each position must occur exactly once in order: the entries are moved out, so a repeated one
// would yield an emptied entry and a left-out one would be lost.
void permute(QList<FileEntry>& entries, const std::vector<qsizetype>& order)
{
    QList<FileEntry> out;
    out.reserve(entries.size());
    for (const qsizetype index : order)
        out << std::move(entries[index]);
    entries = std::move(out);
}

} // namespace

void sort(QList<FileEntry>& entries, const ZoneSort& how)
{
    if (entries.size() < 2)
        return;
    std::vector<qsizetype> order(size_t(entries.size()));
    std::iota(order.begin(), order.end(), 0);
    // Entries that compare equal keep the order they came in.
    const auto stableBy = [&](auto less) { std::stable_sort(order.begin(), order.end(), less); };

    if (how.sort == QLatin1String("date")) {
        // Newest first; like size and kind, this order does not look at foldersFirst.
        stableBy([&](qsizetype a, qsizetype b) { return entries[a].modified > entries[b].modified; });
    } else if (how.sort == QLatin1String("size")) {
        stableBy([&](qsizetype a, qsizetype b) { return entries[a].size > entries[b].size; });
    } else if (how.sort == QLatin1String("kind")) {
        // Extension first, then the lower-cased name, both compared as plain strings. Numbers are
        // not read by value here, so "a10.txt" comes before "a2.txt".
        std::vector<std::pair<QString, QString>> keys;
        keys.reserve(order.size());
        for (const FileEntry& entry : std::as_const(entries))
            keys.emplace_back(FileClassification::pathExtension(entry.name), entry.name.toLower());
        stableBy([&](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
    } else {
        const std::vector<QCollatorSortKey> keys = nameKeys(entries);
        const auto byName = [&](qsizetype a, qsizetype b) {
            if (how.foldersFirst) {
                const bool folderA = isFolder(entries[a]);
                if (folderA != isFolder(entries[b]))
                    return folderA;
            }
            return keys[a].compare(keys[b]) < 0;
        };
        if (how.sort == QLatin1String("custom")) {
            QHash<QString, qsizetype> position;
            // Walked backwards so a name's first occurrence is the one kept.
            for (qsizetype i = how.order.size() - 1; i >= 0; --i)
                position.insert(how.order[i], i);
            // Holds the manual position of each entry, or -1 for a name the order does not list.
            std::vector<qsizetype> place(order.size(), -1);
            for (qsizetype i = 0; i < entries.size(); ++i)
                place[i] = position.value(entries[i].name, -1);
            // Listed names come first in their manual order, the rest follow by name. With the
            // order c, a and the files a, b, c, d the result is c, a, b, d. Folders go first only
            // among the unlisted, so a listed file stays ahead of an unlisted folder.
            stableBy([&](qsizetype a, qsizetype b) {
                const qsizetype pa = place[a], pb = place[b];
                if (pa >= 0 && pb >= 0)
                    return pa < pb;
                if (pa >= 0 || pb >= 0)
                    return pa >= 0;
                return byName(a, b);
            });
        } else {
            stableBy(byName);
        }
    }
    permute(entries, order);
}

} // namespace ZoneSorting
