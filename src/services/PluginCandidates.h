#pragma once

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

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

/// One of the program's plugins offering `T`, loaded the first time it is asked for and never
/// unloaded (what it made may still be in use at exit). A plugin that cannot load leaves a
/// reason naming `what` it is ("network", "sound"); later asks get the same answer at once.
/// Not locked: a loader asked from several threads locks around it.
template <typename T> class PluginOnce {
public:
    PluginOnce(QStringList candidates, QString what, QString fileName)
        : m_candidates(std::move(candidates)), m_what(std::move(what)),
          m_fileName(std::move(fileName))
    {
    }
    // Deleting the loader object leaves the plugin mapped.
    ~PluginOnce() { delete m_loader; }
    PluginOnce(const PluginOnce&) = delete;
    PluginOnce& operator=(const PluginOnce&) = delete;

    /// The plugin's instance, loaded on the first call; nullptr when it cannot load.
    T* instance()
    {
        if (m_attempted)
            return m_instance;
        m_attempted = true;
        QStringList problems;
        const FoundPlugin<T> found = loadFirstPlugin<T>(m_candidates, problems);
        m_loader = found.loader;
        m_instance = found.instance;
        m_loadedFile = found.file;
        if (!m_instance)
            m_failure =
                problems.isEmpty()
                    ? QStringLiteral("the %1 plugin (%2) is not installed").arg(m_what, m_fileName)
                    : QStringLiteral("the %1 plugin could not be loaded: %2")
                          .arg(m_what, problems.join(QStringLiteral("; ")));
        return m_instance;
    }
    QString failure() const { return m_failure; }
    bool attempted() const { return m_attempted; }
    /// The plugin file that was loaded; empty when none was.
    QString loadedFile() const { return m_loadedFile; }

private:
    const QStringList m_candidates;
    const QString m_what;
    const QString m_fileName;
    QPluginLoader* m_loader = nullptr;
    T* m_instance = nullptr;
    QString m_failure;
    QString m_loadedFile;
    bool m_attempted = false;
};
