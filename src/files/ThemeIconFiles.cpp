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

// index.theme: "[Section]" lines and "Key=Value" lines; nothing else matters here.
QHash<QString, QHash<QString, QString>> readIni(const QString& path)
{
    QHash<QString, QHash<QString, QString>> sections;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return sections;
    QString section;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
        } else if (const qsizetype eq = line.indexOf(u'='); eq > 0 && !line.startsWith(u'#')) {
            sections[section].insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
    }
    return sections;
}

QStringList list(const QString& value)
{
    QStringList out;
    for (const QString& item : value.split(u',', Qt::SkipEmptyParts))
        out << item.trimmed();
    return out;
}

const Theme& theme(const QString& name, const QStringList& searchPaths)
{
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
    for (const QString& root : std::as_const(parsed.roots)) {
        const QString index = root + u"/index.theme"_qs;
        if (!QFileInfo::exists(index))
            continue;
        const auto ini = readIni(index);
        const auto main = ini.value(u"Icon Theme"_qs);
        parsed.inherits = list(main.value(u"Inherits"_qs));
        QStringList names = list(main.value(u"Directories"_qs));
        for (const QString& scaled : list(main.value(u"ScaledDirectories"_qs))) {
            if (!names.contains(scaled))
                names << scaled;
        }
        for (const QString& folder : std::as_const(names)) {
            const auto entry = ini.value(folder);
            const int size = entry.value(u"Size"_qs).toInt();
            if (size > 0)
                parsed.folders.append({folder, size, std::max(1, entry.value(u"Scale"_qs).toInt())});
        }
        break;
    }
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
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    QStringList queue{themeName};
    QStringList seen;
    const auto walk = [&](QStringList& pending) -> QList<File> {
        while (!pending.isEmpty()) {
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
    QStringList last{fallbackTheme, u"hicolor"_qs};
    return walk(last);
}

std::optional<File> best(const QList<File>& files, int pixels)
{
    std::optional<File> larger, largest;
    for (const File& file : files) {
        const int side = file.size * file.scale;
        if (side >= pixels && (!larger || side < larger->size * larger->scale))
            larger = file;
        if (!largest || side > largest->size * largest->scale)
            largest = file;
    }
    return larger ? larger : largest;
}

} // namespace ThemeIconFiles
