#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

/// Where one of the program's own plugins may lie, in the order to try: installed at
/// `relative` from the program's folder, then in the build tree's `buildFolder`. An empty
/// `relative` or `buildFolder` (a build that does not know one) is left out.
inline QStringList pluginCandidates(const QString& programFolder, const QString& relative,
                                    const QString& buildFolder, const QString& fileName)
{
    QStringList candidates;
    if (!relative.isNull())
        candidates.append(QDir::cleanPath(programFolder + QLatin1Char('/') + relative +
                                          QLatin1Char('/') + fileName));
    if (!buildFolder.isEmpty())
        candidates.append(buildFolder + QLatin1Char('/') + fileName);
    return candidates;
}
