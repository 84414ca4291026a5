#pragma once

#include <QString>
#include <QStringList>

class QPluginLoader;
class WebEngine;

/// Loads the web engine plugin the first time a web widget asks for it, and only then: until
/// that moment none of the engine's libraries is mapped into the program. A plugin or engine
/// that cannot load leaves a reason for the user; later asks get the same answer at once.
class WebEngineLoader final {
public:
    /// Tries the plugin files in order.
    explicit WebEngineLoader(QStringList candidates);
    ~WebEngineLoader();
    WebEngineLoader(const WebEngineLoader&) = delete;
    WebEngineLoader& operator=(const WebEngineLoader&) = delete;

    /// The program's loader: the installed plugin beside the program first, then the one of
    /// the build tree.
    static WebEngineLoader& shared();
    /// Where the installed and the built plugin lie, seen from the program's folder.
    static QStringList standardCandidates(const QString& programFolder);
    static QString fileName() { return QStringLiteral("tessaly-web.so"); }

    /// The started engine, or nullptr with `failure` saying why.
    WebEngine* engine(const QString& storageFolder, const QString& cacheFolder);
    QString failure() const { return m_failure; }
    bool attempted() const { return m_attempted; }
    /// The plugin file that was loaded; empty when none was.
    QString loadedFile() const { return m_loadedFile; }

    /// The engine's sandbox refuses to run as root, which every test and build machine here
    /// is: then it is switched off before the engine starts, and the user is told once.
    static void prepareSandbox();
    /// Without a GPU (no render node in `driFolder`) the engine's GPU process fails and pages
    /// stay blank: then it draws in software, unless the user chose otherwise. Whether that is
    /// the case for a folder:
    static bool lacksGpu(const QString& driFolder = QStringLiteral("/dev/dri"));
    static void prepareRendering();
    /// The engine draws through GL contexts shared with the toolkit's global one. That one is
    /// made here, just before the engine starts, rather than at the application's start, where
    /// it would load a GL driver into every launch (about 55 MB resident with Mesa's software
    /// rasterizer, and two threads) for a widget most layouts never hold.
    static void prepareSharedContext();

private:
    QStringList m_candidates;
    QPluginLoader* m_plugin = nullptr; // owned; never unloaded (the engine cannot stop cleanly)
    WebEngine* m_engine = nullptr;
    QString m_failure;
    QString m_loadedFile;
    bool m_attempted = false;
};
