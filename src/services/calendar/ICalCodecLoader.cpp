#include "ICalCodecLoader.h"

#include "ICalCodec.h"
#include "PluginCandidates.h"

#include <QCoreApplication>
#include <QMutexLocker>

ICalCodecLoader::ICalCodecLoader(QStringList candidates) : m_candidates(std::move(candidates)) {}

ICalCodecLoader::~ICalCodecLoader()
{
    // Deleting the loader object leaves the plugin mapped.
    delete m_plugin;
}

ICalCodecLoader& ICalCodecLoader::shared()
{
    static ICalCodecLoader loader(standardCandidates(QCoreApplication::applicationDirPath()));
    return loader;
}

QStringList ICalCodecLoader::standardCandidates(const QString& programFolder)
{
#ifdef TESSALY_ICAL_PLUGIN_RELATIVE
    const QString relative = QStringLiteral(TESSALY_ICAL_PLUGIN_RELATIVE);
#else
    const QString relative;
#endif
#ifdef TESSALY_ICAL_PLUGIN_BUILD_DIR
    const QString buildFolder = QStringLiteral(TESSALY_ICAL_PLUGIN_BUILD_DIR);
#else
    const QString buildFolder;
#endif
    return pluginCandidates(programFolder, relative, buildFolder, fileName());
}

ICalCodec* ICalCodecLoader::codec()
{
    const QMutexLocker lock(&m_mutex);
    if (m_attempted)
        return m_codec;
    m_attempted = true;
    QStringList problems;
    const FoundPlugin<ICalCodec> found = loadFirstPlugin<ICalCodec>(m_candidates, problems);
    if (found.instance) {
        m_plugin = found.loader;
        m_codec = found.instance;
        return m_codec;
    }
    m_failure = problems.isEmpty()
                    ? QStringLiteral("the calendar plugin (%1) is not installed").arg(fileName())
                    : QStringLiteral("the calendar plugin could not be loaded: %1")
                          .arg(problems.join(QStringLiteral("; ")));
    qWarning("tessaly: %s; calendar files are not read", qPrintable(m_failure));
    return nullptr;
}

QString ICalCodecLoader::failure() const
{
    const QMutexLocker lock(&m_mutex);
    return m_failure;
}

bool ICalCodecLoader::attempted() const
{
    const QMutexLocker lock(&m_mutex);
    return m_attempted;
}
