#pragma once

#include "WebEngine.h"

#include <QObject>
#include <QPointer>

class QWebEngineProfile;

/// The engine behind every web widget: one persistent profile (cookies and logins survive
/// restarts) for all pages.
class WebEnginePlugin final : public QObject, public WebEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TessalyWebEngine_iid)
    Q_INTERFACES(WebEngine)
public:
    WebEnginePlugin() = default;

    QString start(const QString& storageFolder, const QString& cacheFolder) override;
    WebPage* createPage(const WebPageOptions& options, QWidget* parent) override;

private:
    QPointer<QWebEngineProfile> m_profile; // child, released before the application goes
};
