#pragma once

#include "PluginCandidates.h"

#include <QString>
#include <QStringList>

#include <memory>

class NoiseOutput;
class NoiseOutputFactory;

/// Loads the sound plugin the first time a sound starts, and only then: until that moment none
/// of the sound libraries is mapped into the program. A plugin that cannot load leaves a reason
/// (for TESSALY_DEBUG); later asks get the same answer at once.
class NoiseOutputLoader final {
public:
    /// Tries the plugin files in order.
    explicit NoiseOutputLoader(QStringList candidates);
    ~NoiseOutputLoader();
    NoiseOutputLoader(const NoiseOutputLoader&) = delete;
    NoiseOutputLoader& operator=(const NoiseOutputLoader&) = delete;

    /// The program's loader: the installed plugin beside the program first, then the one of
    /// the build tree.
    static NoiseOutputLoader& shared();
    /// Where the installed and the built plugin lie, seen from the program's folder.
    static QStringList standardCandidates(const QString& programFolder);
    static QString fileName() { return QStringLiteral("tessaly-sound.so"); }

    /// A new output of the plugin, or nullptr when the plugin cannot load.
    std::unique_ptr<NoiseOutput> createOutput();
    QString failure() const { return m_plugin.failure(); }
    bool attempted() const { return m_plugin.attempted(); }
    /// The plugin file that was loaded; empty when none was.
    QString loadedFile() const { return m_plugin.loadedFile(); }

private:
    PluginOnce<NoiseOutputFactory> m_plugin; // never unloaded: outputs may outlive this
};
