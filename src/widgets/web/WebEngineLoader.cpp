/*
 * Finds, loads and starts the web engine plugin on the first call of engine(), and remembers the
 * outcome for later calls. Before the engine starts, the process environment and the global GL
 * context are prepared, because the engine takes them up as it starts. A plugin that is missing,
 * fails to load or fails to start leaves its reason in m_failure.
 */
#include "WebEngineLoader.h"

#include "PluginCandidates.h"
#include "WebEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QOpenGLContext>

#include <cstdio>
#include <unistd.h>

// Exported by the toolkit's GUI library for the web engine; its header is private.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

WebEngineLoader::WebEngineLoader(QStringList candidates) : m_candidates(std::move(candidates)) {}

WebEngineLoader::~WebEngineLoader()
{
    // The plugin stays mapped: the engine's threads may outlive this object at exit.
    delete m_plugin;
}

// The list is built on the first call, which needs the application object to exist for its folder;
// later calls return the same loader.
WebEngineLoader& WebEngineLoader::shared()
{
    static WebEngineLoader loader(standardCandidates(QCoreApplication::applicationDirPath()));
    return loader;
}

QStringList WebEngineLoader::standardCandidates(const QString& programFolder)
{
#ifdef TESSALY_WEB_PLUGIN_RELATIVE
    const QString relative = QStringLiteral(TESSALY_WEB_PLUGIN_RELATIVE);
#else
    const QString relative;
#endif
#ifdef TESSALY_WEB_PLUGIN_BUILD_DIR
    const QString buildFolder = QStringLiteral(TESSALY_WEB_PLUGIN_BUILD_DIR);
#else
    const QString buildFolder;
#endif
    return pluginCandidates(programFolder, relative, buildFolder, fileName());
}

void WebEngineLoader::prepareSandbox()
{
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fprintf(stderr, "tessaly: running as root, so web widgets run without the web "
                         "engine's sandbox (QTWEBENGINE_DISABLE_SANDBOX=1).\n");
}

bool WebEngineLoader::lacksGpu(const QString& driFolder)
{
    // Device nodes are listed only with QDir::System. A node such as renderD128 that the user
    // can't read counts as absent, and so does a missing folder.
    return QDir(driFolder)
        .entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files | QDir::Readable)
        .isEmpty();
}

void WebEngineLoader::prepareRendering()
{
    // If the user has set either variable, both are left alone.
    if (!lacksGpu() || qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS") ||
        qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("QT_QUICK_BACKEND", "software");
    std::fprintf(stderr, "tessaly: no GPU found (/dev/dri), so web widgets draw in software.\n");
}

void WebEngineLoader::prepareSharedContext()
{
    // A context that is already shared is kept, not replaced.
    if (QOpenGLContext::globalShareContext())
        return;
    // Lives as long as the application: the engine's contexts share with it until the end.
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    if (!context->create())
        std::fprintf(stderr, "tessaly: no OpenGL context for web widgets; pages may stay "
                             "blank.\n");
    qt_gl_set_global_share_context(context);
}

WebEngine* WebEngineLoader::engine(const QString& storageFolder, const QString& cacheFolder)
{
    if (m_attempted)
        return m_engine;
    // Set before loading, so a failure is final for this loader and the folders passed by later
    // calls are ignored.
    m_attempted = true;
    QStringList problems;
    const FoundPlugin<WebEngine> found = loadFirstPlugin<WebEngine>(m_candidates, problems, [] {
        prepareSandbox();
        prepareRendering();
        prepareSharedContext();
    });
    if (found.instance) {
        // Kept even if the start below fails, so that the destructor still deletes the loader.
        m_plugin = found.loader;
        const QString problem = found.instance->start(storageFolder, cacheFolder);
        if (!problem.isEmpty()) {
            m_failure = problem;
            return nullptr;
        }
        // Assigned only after a successful start, so a non-null m_engine is a running one.
        m_engine = found.instance;
        m_loadedFile = found.file;
        return m_engine;
    }
    // No instance and no problems means that no plugin file was found; otherwise the collected
    // load errors are reported.
    if (problems.isEmpty()) {
        m_failure = QCoreApplication::translate(
                        "WebEngineLoader",
                        "Web widgets need Tessaly's web engine plugin (%1), which is not "
                        "installed. On Debian the engine comes with the package "
                        "libqt6webenginewidgets6.")
                        .arg(fileName());
    } else {
        m_failure =
            QCoreApplication::translate("WebEngineLoader", "The web engine could not be loaded: %1")
                .arg(problems.join(QStringLiteral("; ")));
    }
    return nullptr;
}
