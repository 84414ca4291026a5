#pragma once

#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

/// What a web widget's page is made from; a change of url, mobile or css makes a new page.
struct WebPageOptions final {
    QUrl url;
    bool mobile = false;
    QString css;
    double zoom = 1;
};

/// One page of the web engine as the widget drives it. Owned by its widget's parent.
class WebPage {
public:
    virtual ~WebPage() = default;
    virtual QWidget* widget() = 0;
    virtual double zoom() const = 0;
    virtual void setZoom(double zoom) = 0;
    virtual void reload() = 0;
    /// The address shown now; empty while nothing was loaded (an address that is not http or
    /// https is never loaded).
    virtual QUrl currentUrl() const = 0;
    /// Called after every load with whether it succeeded.
    virtual void onLoadFinished(std::function<void(bool ok)> callback) = 0;
};

/// The web engine, built as a plugin of its own so that the program maps the engine's
/// libraries only once a web widget exists.
class WebEngine {
public:
    virtual ~WebEngine() = default;
    /// Starts the engine with the persistent profile kept in `storageFolder` (cookies, logins)
    /// and its cache in `cacheFolder`; returns why it cannot run, empty when it is ready.
    virtual QString start(const QString& storageFolder, const QString& cacheFolder) = 0;
    /// A page under `parent`; only after a successful start.
    virtual WebPage* createPage(const WebPageOptions& options, QWidget* parent) = 0;
};

#define TessalyWebEngine_iid "io.tessaly.WebEngine/1"
Q_DECLARE_INTERFACE(WebEngine, TessalyWebEngine_iid)
