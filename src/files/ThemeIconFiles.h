#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// Where an icon theme keeps the PNG pictures of an icon, found as the freedesktop icon theme
/// lookup does: the named theme, the themes it inherits, the fallback theme, then hicolor; the
/// first theme holding the icon in any of its folders gives all its sizes. Qt's own lookup
/// decodes through a reader that loads every image plugin installed; knowing the files lets
/// the program decode them as PNG and nothing else. Main thread only (the parsed themes are
/// kept).
namespace ThemeIconFiles {

struct File final {
    QString path;
    /// The folder's nominal size in points and its scale (2 for a "@2" folder).
    int size = 0;
    int scale = 1;
    bool operator==(const File&) const = default;
};

/// The icon's PNG files, or none when no theme has it as a PNG (a theme of SVG pictures, or
/// an unknown name).
QList<File> find(const QString& name, const QString& theme, const QStringList& searchPaths,
                 const QString& fallbackTheme = {});

/// The file to draw `pixels` wide: the smallest at least that large, else the largest.
std::optional<File> best(const QList<File>& files, int pixels);

} // namespace ThemeIconFiles
