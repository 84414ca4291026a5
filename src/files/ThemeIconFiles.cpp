/*
 * Finds the PNG files of an icon by walking themes in order of inheritance and testing which files
 * exist. `find` gets parsed themes from `theme`, which reads an index once through `readIndex` and
 * keeps it for the life of the program, and asks `inTheme` for the files. `best` then picks one of
 * the files found by its real pixel size.
 */
#include "ThemeIconFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace ThemeIconFiles {
namespace {

struct Folder final {
    QString name;
    int size = 0;
    int scale = 1;
};

struct Theme final {
    QStringList roots; // "<search path>/<theme>" folders that exist
    QList<Folder> folders;
    QStringList inherits;
};

QStringList list(const QString& value)
{
    QStringList out;
    for (const QString& item : value.split(u',', Qt::SkipEmptyParts))
        out << item.trimmed();
    return out;
}

// index.theme: the main group's folder lists and parents, and each folder's size and scale.
// Read in one pass into what is kept: hicolor's index alone has some 650 groups.
void readIndex(const QString& path, Theme& theme)
{
    QFile file(path);
    // An index over 1 MiB is not read, which leaves the theme without folders and so without
    // files.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return;
    QStringList names, scaled;
    QHash<QString, std::pair<int, int>> sizes; // folder -> size, scale
    QString section;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || line.startsWith(u'#'))
            continue;
        const QStringView key = QStringView(line).left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == u"Icon Theme") {
            if (key == u"Directories")
                names = list(value);
            else if (key == u"ScaledDirectories")
                scaled = list(value);
            else if (key == u"Inherits")
                theme.inherits = list(value);
        } else if (key == u"Size") {
            // A group "[48x48/apps]" with "Size=48" gives `sizes["48x48/apps"]` the pair 48 and 0;
            // the scale stays 0 unless a "Scale" line sets it.
            sizes[section].first = value.toInt();
        } else if (key == u"Scale") {
            sizes[section].second = value.toInt();
        }
    }
    for (const QString& folder : std::as_const(scaled)) {
        if (!names.contains(folder))
            names << folder;
    }
    for (const QString& folder : std::as_const(names)) {
        // A folder without a group of its own yields 0 and 0 and is dropped; a missing scale is
        // raised to 1.
        const auto [size, scale] = sizes.value(folder);
        if (size > 0)
            theme.folders.append({folder, size, std::max(1, scale)});
    }
}

const Theme& theme(const QString& name, const QStringList& searchPaths)
{
    // Themes that were not found are kept as empty ones too. Entries are not read again, so later
    // changes on disk go unseen.
    static QHash<QString, Theme> themes;
    const QString key = name + u'\n' + searchPaths.join(u'\n');
    const auto found = themes.constFind(key);
    if (found != themes.constEnd())
        return *found;
    Theme parsed;
    for (const QString& base : searchPaths) {
        const QString root = base + u'/' + name;
        if (QFileInfo(root).isDir())
            parsed.roots << root;
    }
    // The first root with an index describes the theme, but the other roots still supply pictures
    // in `inTheme`.
    for (const QString& root : std::as_const(parsed.roots)) {
        const QString index = root + u"/index.theme"_qs;
        if (!QFileInfo::exists(index))
            continue;
        readIndex(index, parsed);
        break;
    }
    // The reference points into the hash, and a later insert may move it; finish with it before
    // calling `theme` again.
    return *themes.insert(key, parsed);
}

QList<File> inTheme(const QString& icon, const Theme& theme)
{
    QList<File> files;
    const QString fileName = icon + u".png"_qs;
    for (const Folder& folder : theme.folders) {
        for (const QString& root : theme.roots) {
            const QString path = root + u'/' + folder.name + u'/' + fileName;
            if (QFileInfo::exists(path)) {
                files.append({path, folder.size, folder.scale});
                // For one folder name the earlier search path wins and hides the same picture in
                // later ones.
                break;
            }
        }
    }
    return files;
}

} // namespace

QList<File> find(const QString& name, const QString& themeName, const QStringList& searchPaths,
                 const QString& fallbackTheme)
{
    // A slash would let the name lead out of the theme's folders.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    QStringList queue{themeName};
    // Shared by both walks: it ends circles of inheritance and keeps the fallback walk from
    // searching a theme twice.
    QStringList seen;
    const auto walk = [&](QStringList& pending) -> QList<File> {
        while (!pending.isEmpty()) {
            // If A inherits B and C, and B inherits D, the order is A, B, D, C.
            const QString next = pending.takeFirst();
            if (next.isEmpty() || seen.contains(next))
                continue;
            seen << next;
            const Theme& parsed = theme(next, searchPaths);
            if (QList<File> files = inTheme(name, parsed); !files.isEmpty())
                return files;
            // Depth first, as the themes it inherits come before the next one in line.
            pending = parsed.inherits + pending;
        }
        return {};
    };
    if (QList<File> files = walk(queue); !files.isEmpty())
        return files;
    // An empty fallback name is skipped by the walk.
    QStringList last{fallbackTheme, u"hicolor"_qs};
    return walk(last);
}

std::optional<File> best(const QList<File>& files, int pixels)
{
    std::optional<File> larger, largest;
    for (const File& file : files) {
        // A 24 point folder at scale 2 counts as 48. Among sides 32, 48 and 64, a request for 40
        // gives 48 and one for 100 gives 64; equal sides keep the earlier file.
        const int side = file.size * file.scale;
        if (side >= pixels && (!larger || side < larger->size * larger->scale))
            larger = file;
        if (!largest || side > largest->size * largest->scale)
            largest = file;
    }
    return larger ? larger : largest;
}

} // namespace ThemeIconFiles
