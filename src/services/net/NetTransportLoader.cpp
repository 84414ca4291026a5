#include "NetTransportLoader.h"

#include "NetTransport.h"
#include "PluginCandidates.h"

#include <cstdio>

NetTransportLoader::NetTransportLoader(QStringList candidates) : m_candidates(std::move(candidates))
{
}

NetTransportLoader::~NetTransportLoader()
{
    // Deleting the loader object leaves the plugin mapped: another gate may use it still.
    delete m_plugin;
}

QStringList NetTransportLoader::standardCandidates(const QString& programFolder)
{
#ifdef TESSALY_NET_PLUGIN_RELATIVE
    const QString relative = QStringLiteral(TESSALY_NET_PLUGIN_RELATIVE);
#else
    const QString relative;
#endif
#ifdef TESSALY_NET_PLUGIN_BUILD_DIR
    const QString buildFolder = QStringLiteral(TESSALY_NET_PLUGIN_BUILD_DIR);
#else
    const QString buildFolder;
#endif
    return pluginCandidates(programFolder, relative, buildFolder, fileName());
}

NetTransport* NetTransportLoader::transport()
{
    if (m_attempted)
        return m_transport;
    m_attempted = true;
    QStringList problems;
    const FoundPlugin<NetTransport> found = loadFirstPlugin<NetTransport>(m_candidates, problems);
    if (found.instance) {
        m_plugin = found.loader;
        m_transport = found.instance;
        m_loadedFile = found.file;
        return m_transport;
    }
    m_failure = problems.isEmpty()
                    ? QStringLiteral("the network plugin (%1) is not installed").arg(fileName())
                    : QStringLiteral("the network plugin could not be loaded: %1")
                          .arg(problems.join(QStringLiteral("; ")));
    if (qEnvironmentVariableIsSet("TESSALY_DEBUG"))
        std::fprintf(stderr, "tessaly: %s\n", qPrintable(m_failure));
    return nullptr;
}
