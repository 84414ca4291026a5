#pragma once

#include "PluginCandidates.h"

#include <QString>
#include <QStringList>

class NetTransport;

/// Loads the network plugin the first time a request passes the gate, and only then: until
/// that moment no network library is mapped into the program. A plugin that cannot load leaves
/// a reason (for TESSALY_DEBUG); later asks get the same answer at once.
class NetTransportLoader final {
public:
    /// Tries the plugin files in order.
    explicit NetTransportLoader(QStringList candidates);
    ~NetTransportLoader();
    NetTransportLoader(const NetTransportLoader&) = delete;
    NetTransportLoader& operator=(const NetTransportLoader&) = delete;

    /// Where the installed and the built plugin lie, seen from the program's folder.
    static QStringList standardCandidates(const QString& programFolder);
    static QString fileName() { return QStringLiteral("tessaly-net.so"); }

    /// The plugin's transport, loaded on the first call; nullptr when it cannot load.
    NetTransport* transport();
    QString failure() const { return m_plugin.failure(); }
    bool attempted() const { return m_plugin.attempted(); }
    /// The plugin file that was loaded; empty when none was.
    QString loadedFile() const { return m_plugin.loadedFile(); }

private:
    PluginOnce<NetTransport> m_plugin; // never unloaded: replies may still be finishing
};
