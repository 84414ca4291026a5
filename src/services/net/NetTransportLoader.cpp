/*
 * Finds and loads the network plugin on demand, handing out its transport. The candidate list is
 * fixed at construction, and transport() then asks m_plugin for the instance.
 */
#include "NetTransportLoader.h"

#include "NetTransport.h"

#include <cstdio>

NetTransportLoader::NetTransportLoader(QStringList candidates)
    : m_plugin(std::move(candidates), QStringLiteral("network"), fileName())
{
}

NetTransportLoader::~NetTransportLoader() = default;

QStringList NetTransportLoader::standardCandidates(const QString& programFolder)
{
#ifdef TESSALY_NET_PLUGIN_RELATIVE
    // Both folders come from build-time definitions; a build without one passes an empty string to
    // pluginCandidates() in its place.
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
    // Must be read before instance() makes the load attempt; read afterwards, the reason for a
    // failed load would not be printed.
    const bool first = !m_plugin.attempted();
    NetTransport* transport = m_plugin.instance();
    if (!transport && first && qEnvironmentVariableIsSet("TESSALY_DEBUG"))
        std::fprintf(stderr, "tessaly: %s\n", qPrintable(m_plugin.failure()));
    return transport;
}
