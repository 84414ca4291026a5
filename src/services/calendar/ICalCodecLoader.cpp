/*
 * Gives callers on any thread the one codec of the calendar plugin, loading it on first request.
 * Each query takes the same mutex, so a thread that asks while another is loading waits and then
 * sees the finished outcome.
 */
#include "ICalCodecLoader.h"

#include "ICalCodec.h"

#include <QCoreApplication>
#include <QMutexLocker>

ICalCodecLoader::ICalCodecLoader(QStringList candidates)
    : m_plugin(std::move(candidates), QStringLiteral("calendar"), fileName())
{
}

ICalCodecLoader::~ICalCodecLoader() = default;

ICalCodecLoader& ICalCodecLoader::shared()
{
    // Built on the first call, so the application object must exist by then for its folder to be
    // known.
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
    // Must be read before instance(), which makes the attempt; read afterwards it would be false
    // and the warning would never appear.
    const bool first = !m_plugin.attempted();
    ICalCodec* codec = m_plugin.instance();
    if (!codec && first)
        qWarning("tessaly: %s; calendar files are not read", qPrintable(m_plugin.failure()));
    return codec;
}

QString ICalCodecLoader::failure() const
{
    const QMutexLocker lock(&m_mutex);
    return m_plugin.failure();
}

bool ICalCodecLoader::attempted() const
{
    const QMutexLocker lock(&m_mutex);
    return m_plugin.attempted();
}
