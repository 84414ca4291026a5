#pragma once

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QString>
#include <QStringList>

#include <functional>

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

/// A plugin found by `loadFirstPlugin`: its loader (open, the caller's to keep), the instance
/// offering `T`, and the file it came from; all empty when none loaded.
template <typename T> struct FoundPlugin {
    QPluginLoader* loader = nullptr;
    T* instance = nullptr;
    QString file;
};

/// The first of `candidates` that loads as a plugin offering `T`. Each file that exists but
/// does not load adds its loader's reason to `problems`; `beforeLoading` runs before each
/// attempt (what the plugin needs set up in the process before it is mapped).
template <typename T>
FoundPlugin<T> loadFirstPlugin(const QStringList& candidates, QStringList& problems,
                               const std::function<void()>& beforeLoading = {})
{
    for (const QString& candidate : candidates) {
        if (!QFileInfo(candidate).isFile())
            continue;
        if (beforeLoading)
            beforeLoading();
        auto* loader = new QPluginLoader(candidate);
        if (auto* instance = qobject_cast<T*>(loader->instance()))
            return {loader, instance, candidate};
        problems.append(loader->errorString());
        delete loader;
    }
    return {};
}
