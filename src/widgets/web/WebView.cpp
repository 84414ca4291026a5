/*
 * Keeps one widget showing either a live page or a notice that says why there is none. rebuild()
 * drops the old page, picks the notice or a new page, and stores the identity text; update()
 * compares that text with the configuration and either rebuilds or only adjusts zoom and ticking.
 * Ticks lead to tick(), which reloads once the time since m_lastLoad exceeds the refresh interval.
 * m_page and m_notice are never both set, and painting and the accessible description depend on
 * that.
 */
#include "WebView.h"

#include "ConfigSchema.h"
#include "KeyboardDemand.h"
#include "WebEngineLoader.h"
#include "WebPolicy.h"
#include "WidgetTicks.h"
#include "symbols/SymbolFont.h"

#include <QPainter>
#include <QStandardPaths>

#include <cmath>

namespace {
QString storageFolder(const AppStore* store)
{
    const QString data = store ? store->dataFolder()
                               : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data + QStringLiteral("/WebProfile");
}

// Unlike the storage folder, the cache does not follow the store's data folder.
QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/tessaly/WebProfile");
}
} // namespace

WebView::WebView(WidgetModelPtr model, AppStore* store, WebEngineLoader& loader, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_store(store),
      m_loader(loader)
{
    // A click on the page gives the panel the keyboard, for the page's own fields.
    KeyboardDemand::declare(this);
    connect(m_model.get(), &WidgetModel::configChanged, this, [this] { update(true); });
    if (store)
        connect(store, &AppStore::allowNetworkChanged, this, &WebView::rebuild);
    // Must exist before rebuild() runs, which calls setWanted() on it without a null check.
    m_ticks = new WidgetTicks(this, m_model, [this](const QDateTime& now) { tick(now); });
    m_lastLoad = QDateTime::currentDateTime();
    rebuild();
}

AccessibleNode WebView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    if (!m_notice.isEmpty())
        node.children.append(AccessibleNode::text(m_notice));
    return node;
}

QString WebView::offNotice()
{
    return tr("Internet access is off in Privacy settings");
}

double WebView::refreshMinutes() const
{
    return ConfigSchema::number(m_model->kind(), m_model->config(), QStringLiteral("refresh"));
}

void WebView::clearPage()
{
    if (!m_page)
        return;
    // The widget is fetched before m_page is cleared, and m_page is cleared before the widget
    // goes, so no later tick or resize reaches a dying page. Hiding takes it off the screen at
    // once, while deleteLater() leaves the destruction to the event loop.
    QWidget* widget = m_page->widget();
    m_page = nullptr;
    widget->hide();
    widget->deleteLater();
}

void WebView::rebuild()
{
    clearPage();
    m_notice.clear();
    m_noticeSymbol.clear();
    const ConfigMap& config = m_model->config();
    const WidgetKind kind = m_model->kind();
    const QString url = ConfigSchema::text(kind, config, QStringLiteral("url"));
    const bool mobile = ConfigSchema::boolean(kind, config, QStringLiteral("mobile"));
    const QString css = ConfigSchema::text(kind, config, QStringLiteral("css"));
    // Stored before the early returns below, so that under a notice a mere zoom change does not
    // count as a new identity. A changed url does, and then asks the loader again.
    m_identity = WebPolicy::identity(url, mobile, css);
    // Checked before the loader is asked, so the engine is not requested while the switch is off.
    if (m_store && !m_store->allowNetwork()) {
        m_notice = offNotice();
        m_noticeSymbol = QStringLiteral("wifi.slash");
        m_ticks->setWanted(false);
        // Qualified because the class's own update(bool) hides QWidget's repaint request.
        QWidget::update();
        return;
    }
    WebEngine* engine = m_loader.engine(storageFolder(m_store), cacheFolder());
    if (!engine) {
        m_notice = m_loader.failure();
        m_noticeSymbol = QStringLiteral("globe");
        m_ticks->setWanted(false);
        QWidget::update();
        return;
    }
    WebPageOptions options;
    // Only http and https load; the page of anything else stays empty.
    options.url = QUrl(url.trimmed(), QUrl::StrictMode);
    // Text without a scheme fails this test too and gives an empty page, not a notice.
    if (!WebPolicy::isLoadable(options.url))
        options.url = QUrl();
    options.mobile = mobile;
    options.css = css;
    options.zoom = ConfigSchema::number(kind, config, QStringLiteral("zoom"));
    m_page = engine->createPage(options, this);
    ++m_pagesMade;
    // The refresh interval counts anew from this page.
    m_lastLoad = QDateTime::currentDateTime();
    if (m_page) {
        m_page->widget()->setGeometry(rect());
        m_page->widget()->show();
    }
    // False skips the identity check, so this call cannot lead back into rebuild(); it only
    // settles zoom and ticking.
    update(false);
    QWidget::update();
}

void WebView::update(bool identityMayChange)
{
    if (identityMayChange) {
        const ConfigMap& config = m_model->config();
        const WidgetKind kind = m_model->kind();
        const QString identity =
            WebPolicy::identity(ConfigSchema::text(kind, config, QStringLiteral("url")),
                                ConfigSchema::boolean(kind, config, QStringLiteral("mobile")),
                                ConfigSchema::text(kind, config, QStringLiteral("css")));
        if (identity != m_identity) {
            rebuild();
            return;
        }
    }
    if (!m_page)
        return;
    const double zoom =
        ConfigSchema::number(m_model->kind(), m_model->config(), QStringLiteral("zoom"));
    // The tolerance absorbs rounding in the engine's own zoom value, and a value that is not
    // finite leaves the zoom alone.
    if (std::isfinite(zoom) && std::fabs(m_page->zoom() - zoom) > 0.001)
        m_page->setZoom(zoom);
    // The shared seconds only while a refresh is asked for; they stop off screen by themselves.
    m_ticks->setWanted(refreshMinutes() > 0);
}

void WebView::tick(const QDateTime& now)
{
    // The comparison is strict: with a refresh of 5 minutes, 300 seconds is not yet due and 301
    // is. A refresh of 0 is never due.
    if (!m_page || !WebPolicy::refreshDue(refreshMinutes(), m_lastLoad.secsTo(now)))
        return;
    // Set to now, not moved on by one interval: after 20 minutes away with a 5 minute refresh, one
    // reload follows instead of four.
    m_lastLoad = now;
    ++m_reloads;
    m_page->reload();
}

void WebView::resizeEvent(QResizeEvent* event)
{
    // The page is in no layout, so its size has to be carried over by hand.
    if (m_page)
        m_page->widget()->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void WebView::paintEvent(QPaintEvent*)
{
    if (m_notice.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    QColor secondary = text;
    secondary.setAlphaF(0.6f);
    // Centred, 6 points apart: the symbol at title size, the text below.
    QFont f = font();
    f.setPixelSize(11);
    painter.setFont(f);
    const QRectF textArea = QRectF(rect()).adjusted(16, 0, -16, 0);
    const QRectF bounds =
        painter.boundingRect(textArea, Qt::AlignHCenter | Qt::TextWordWrap, m_notice);
    const double symbolSize = 22;
    // For a height of 200 and a text 14 high, total is 22 + 6 + 14 = 42, top is 79 and the text
    // starts at 107.
    const double total = symbolSize + 6 + bounds.height();
    const double top = (height() - total) / 2;
    SymbolFont::draw(painter, QRectF(0, top, width(), symbolSize), m_noticeSymbol, secondary,
                     symbolSize);
    painter.setPen(secondary);
    painter.drawText(
        QRectF(textArea.left(), top + symbolSize + 6, textArea.width(), bounds.height()),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_notice);
}
