/*
 * Supplies sound outputs by way of a plugin that is looked up on demand. The shared loader works
 * out its candidate files once, from the program's folder and paths set at build time. Each call
 * for an output then goes through the plugin's factory, and a null factory becomes a null output.
 */
#include "NoiseOutputLoader.h"

#include "NoiseOutputFactory.h"

#include <QCoreApplication>

#include <cstdio>

NoiseOutputLoader::NoiseOutputLoader(QStringList candidates)
    : m_plugin(std::move(candidates), QStringLiteral("sound"), fileName())
{
}

NoiseOutputLoader::~NoiseOutputLoader() = default;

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
    // Read before instance(), which makes the attempt, so a failure is printed only once.
    const bool first = !m_plugin.attempted();
    NoiseOutputFactory* factory = m_plugin.instance();
    if (!factory) {
        if (first && qEnvironmentVariableIsSet("TESSALY_DEBUG"))
            std::fprintf(stderr, "tessaly: %s\n", qPrintable(m_plugin.failure()));
        return nullptr;
    }
    return factory->createOutput();
}
