#include "WebEnginePlugin.h"

#include "WebPageView.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QWebEngineProfile>

QString WebEnginePlugin::start(const QString& storageFolder, const QString& cacheFolder)
{
    if (m_profile)
        return {};
    // The engine runs its pages in a helper program; without it every page would crash.
    const QString helper =
        QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINEPROCESS_PATH") && !QFileInfo(helper).isExecutable())
        return tr("The web engine's helper program is missing (%1).").arg(helper);
    QDir().mkpath(storageFolder);
    QDir().mkpath(cacheFolder);
    m_profile = new QWebEngineProfile(QStringLiteral("Tessaly"), this);
    m_profile->setPersistentStoragePath(storageFolder);
    m_profile->setCachePath(cacheFolder);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    return {};
}

WebPage* WebEnginePlugin::createPage(const WebPageOptions& options, QWidget* parent)
{
    if (!m_profile)
        return nullptr;
    return new WebPageView(m_profile, options, parent);
}
