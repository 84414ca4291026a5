/*
 * Shows one web page under the rules of WebPolicy. The constructor prepares the page with its
 * settings, request interceptor and scripts, hands it to the view, and starts loading last. From
 * then on the engine calls back: PolicyPage answers navigation and new window requests,
 * MobileAgent changes the headers, and the load signals drive a deadline timer and the stored
 * callback.
 */
#include "WebPageView.h"

#include "WebPolicy.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <algorithm>

PolicyPage::PolicyPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [](QWebEngineNewWindowRequest& request) {
                // No window is made; only what the user clicked goes to the system.
                if (request.isUserInitiated() &&
                    WebPolicy::handsNewWindowToSystem(request.requestedUrl()))
                    QDesktopServices::openUrl(request.requestedUrl());
            });
}

bool PolicyPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool)
{
    // Only a real link click can hand an address to the system; a script or redirect leading to a
    // mailto address is cancelled. Returning false makes the engine drop the navigation.
    switch (WebPolicy::navigation(url, type == NavigationTypeLinkClicked)) {
    case WebPolicy::Navigation::allow:
        return true;
    case WebPolicy::Navigation::handToSystem:
        QDesktopServices::openUrl(url);
        return false;
    case WebPolicy::Navigation::cancel:
        return false;
    }
    return false;
}

QWebEnginePage* PolicyPage::createWindow(WebWindowType)
{
    return nullptr;
}

void MobileAgent::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    info.setHttpHeader(QByteArrayLiteral("User-Agent"), WebPolicy::mobileUserAgent().toUtf8());
}

WebPageView::WebPageView(QWebEngineProfile* profile, const WebPageOptions& options, QWidget* parent)
    : QWebEngineView(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setContextMenuPolicy(Qt::NoContextMenu);
    m_page = new PolicyPage(profile, this);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_page->setBackgroundColor(Qt::transparent);

    if (options.mobile) {
        m_agent = new MobileAgent(this);
        // Set on the page and not on the profile, which other pages share, so those keep their own
        // user agent.
        m_page->setUrlRequestInterceptor(m_agent);
        // Pages also read the agent from script.
        QWebEngineScript agent;
        agent.setName(QStringLiteral("tessaly-agent"));
        // Runs before the page's own scripts, which would otherwise read the real agent first.
        agent.setInjectionPoint(QWebEngineScript::DocumentCreation);
        // The main world is the one the page's scripts run in; a property redefined in another
        // world would be invisible to them.
        agent.setWorldId(QWebEngineScript::MainWorld);
        agent.setRunsOnSubFrames(true);
        // jsonString() brings its own quotes, so %1 stands bare and becomes a complete string
        // literal.
        agent.setSourceCode(QStringLiteral("Object.defineProperty(navigator,'userAgent',{get:"
                                           "function(){return %1;}});")
                                .arg(WebPolicy::jsonString(WebPolicy::mobileUserAgent())));
        m_page->scripts().insert(agent);
    }
    if (!options.css.isEmpty()) {
        QWebEngineScript style;
        style.setName(QStringLiteral("tessaly-css"));
        // The script appends to the document element, so the document has to be there first.
        style.setInjectionPoint(QWebEngineScript::DocumentReady);
        // A world apart from the page's scripts keeps the variable `s` from clashing with theirs;
        // the document is shared, so the style still applies.
        style.setWorldId(QWebEngineScript::ApplicationWorld);
        style.setRunsOnSubFrames(false);
        style.setSourceCode(WebPolicy::styleScript(options.css));
        m_page->scripts().insert(style);
    }
    // Comes before setZoom(), since the view passes the zoom on to its current page.
    setPage(m_page);
    setZoom(options.zoom);

    m_loadDeadline.setSingleShot(true);
    m_loadDeadline.setInterval(loadTimeoutMs);
    connect(&m_loadDeadline, &QTimer::timeout, this, &QWebEngineView::stop);
    // Starting a running timer restarts it, so a new load gets the full 60 seconds.
    connect(this, &QWebEngineView::loadStarted, this, [this] { m_loadDeadline.start(); });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        m_loadDeadline.stop();
        // Empty until onLoadFinished() is called; a later call replaces the earlier callback.
        if (m_loadFinished)
            m_loadFinished(ok);
    });
    // Last, so the connections above are in place when loadStarted comes.
    if (WebPolicy::isLoadable(options.url))
        load(options.url);
}

double WebPageView::zoom() const
{
    return zoomFactor();
}

// A zoom of 0.1 becomes 0.25 and 7 becomes 5, and zoom() then reports the clamped value.
void WebPageView::setZoom(double zoom)
{
    // The engine takes 0.25 to 5; the form offers 0.4 to 1.5.
    setZoomFactor(std::clamp(zoom, 0.25, 5.0));
}

void WebPageView::reload()
{
    // Qualified, as a plain reload() would call this method again without end.
    QWebEngineView::reload();
}

QUrl WebPageView::currentUrl() const
{
    return url();
}

void WebPageView::onLoadFinished(std::function<void(bool ok)> callback)
{
    m_loadFinished = std::move(callback);
}
