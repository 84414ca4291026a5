#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WebEngine.h"
#include "WidgetModel.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class WebEngineLoader;
class WidgetTicks;

/// The web widget: a live page from the web engine plugin, loaded when the first web widget
/// appears. With internet access off it shows why and makes no page; when the engine cannot
/// load it shows the reason. A change of url, mobile or css makes a new page; zoom is applied
/// to the page there is; "refresh" reloads while the widget is on screen, catching up once
/// when it comes back.
class WebView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    /// `store` gives the internet switch and the data folder; without one the network counts
    /// as allowed and the profile lies in the program's own data location.
    WebView(WidgetModelPtr model, AppStore* store, WebEngineLoader& loader,
            QWidget* parent = nullptr);

    /// The page shown, or nullptr while there is none.
    WebPage* page() const { return m_page; }
    /// The text shown instead of a page; empty while a page is shown.
    QString notice() const { return m_notice; }
    int pagesMade() const { return m_pagesMade; }
    int reloads() const { return m_reloads; }
    QDateTime lastLoad() const { return m_lastLoad; }

    /// Reloads when the refresh is due at `now`; driven by the shared seconds while visible.
    void tick(const QDateTime& now);

    static QString offNotice();

    /// The notice shown instead of a page; a page describes itself through the web engine.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void update(bool identityMayChange);
    void clearPage();
    double refreshMinutes() const;

    WidgetModelPtr m_model;
    QPointer<AppStore> m_store;
    WebEngineLoader& m_loader;
    WebPage* m_page = nullptr; // its widget is a child
    WidgetTicks* m_ticks = nullptr;
    QString m_identity;
    QString m_notice;
    QString m_noticeSymbol;
    QDateTime m_lastLoad;
    int m_pagesMade = 0;
    int m_reloads = 0;
};
