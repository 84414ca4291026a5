#include "NoiseOutputLoader.h"

#include "NoiseOutputFactory.h"
#include "PluginCandidates.h"

#include <QCoreApplication>

#include <cstdio>

NoiseOutputLoader::NoiseOutputLoader(QStringList candidates) : m_candidates(std::move(candidates))
{
}

NoiseOutputLoader::~NoiseOutputLoader()
{
    // Deleting the loader object leaves the plugin mapped: outputs may still be in use at exit.
    delete m_plugin;
}

NoiseOutputLoader& NoiseOutputLoader::shared()
{
    static NoiseOutputLoader loader(standardCandidates(QCoreApplication::applicationDirPath()));
    return loader;
}

QStringList NoiseOutputLoader::standardCandidates(const QString& programFolder)
{
#ifdef TESSALY_SOUND_PLUGIN_RELATIVE
    const QString relative = QStringLiteral(TESSALY_SOUND_PLUGIN_RELATIVE);
#else
    const QString relative;
#endif
#ifdef TESSALY_SOUND_PLUGIN_BUILD_DIR
    const QString buildFolder = QStringLiteral(TESSALY_SOUND_PLUGIN_BUILD_DIR);
#else
    const QString buildFolder;
#endif
    return pluginCandidates(programFolder, relative, buildFolder, fileName());
}

std::unique_ptr<NoiseOutput> NoiseOutputLoader::createOutput()
{
    NoiseOutputFactory* made = factory();
    if (!made)
        return nullptr;
    return made->createOutput();
}

NoiseOutputFactory* NoiseOutputLoader::factory()
{
    if (m_attempted)
        return m_factory;
    m_attempted = true;
    QStringList problems;
    const FoundPlugin<NoiseOutputFactory> found =
        loadFirstPlugin<NoiseOutputFactory>(m_candidates, problems);
    if (found.instance) {
        m_plugin = found.loader;
        m_factory = found.instance;
        m_loadedFile = found.file;
        return m_factory;
    }
    m_failure = problems.isEmpty()
                    ? QStringLiteral("the sound plugin (%1) is not installed").arg(fileName())
                    : QStringLiteral("the sound plugin could not be loaded: %1")
                          .arg(problems.join(QStringLiteral("; ")));
    if (qEnvironmentVariableIsSet("TESSALY_DEBUG"))
        std::fprintf(stderr, "tessaly: %s\n", qPrintable(m_failure));
    return nullptr;
}
