#include "WebEnginePlugin.h"

#include "WebPageView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QWebEngineProfile>

namespace {
QPointer<QWebEngineProfile> profileInUse;

/// The profile must go while the application object still exists (after every page, which
/// the program's windows take with them); the plugin instance itself lives on past it.
void releaseProfile()
{
    delete profileInUse.data();
}
} // namespace

QString WebEnginePlugin::start(const QString& storageFolder, const QString& cacheFolder)
{
    if (m_profile)
        return {};
    // The engine runs its pages in a helper program; without it every page would crash.
    const QString helper = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) +
                           QStringLiteral("/QtWebEngineProcess");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINEPROCESS_PATH") && !QFileInfo(helper).isExecutable())
        return tr("The web engine's helper program is missing (%1).").arg(helper);
    QDir().mkpath(storageFolder);
    QDir().mkpath(cacheFolder);
    m_profile = new QWebEngineProfile(QStringLiteral("Tessaly"), this);
    m_profile->setPersistentStoragePath(storageFolder);
    m_profile->setCachePath(cacheFolder);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profileInUse = m_profile;
    qAddPostRoutine(releaseProfile);
    return {};
}

WebPage* WebEnginePlugin::createPage(const WebPageOptions& options, QWidget* parent)
{
    if (!m_profile)
        return nullptr;
    return new WebPageView(m_profile, options, parent);
}
