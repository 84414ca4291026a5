#pragma once

#include "WebEngine.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

class QWebEngineProfile;

/// A page that keeps to the web widget's navigation rules and opens no windows.
class PolicyPage final : public QWebEnginePage {
    Q_OBJECT
public:
    PolicyPage(QWebEngineProfile* profile, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

/// Sends the mobile user agent with every request of one page.
class MobileAgent final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

/// The web view of one web widget: transparent, zoomed, with the user's style sheet, and the
/// mobile user agent when asked for.
class WebPageView final : public QWebEngineView, public WebPage {
    Q_OBJECT
public:
    WebPageView(QWebEngineProfile* profile, const WebPageOptions& options, QWidget* parent);

    QWidget* widget() override { return this; }
    double zoom() const override;
    void setZoom(double zoom) override;
    void reload() override;
    QUrl currentUrl() const override;
    void onLoadFinished(std::function<void(bool ok)> callback) override;

    static constexpr int loadTimeoutMs = 60000;

private:
    PolicyPage* m_page = nullptr;   // child
    MobileAgent* m_agent = nullptr; // child
    QTimer m_loadDeadline;
    std::function<void(bool)> m_loadFinished;
};
