/*
 * Links a widget to the shared system monitor: it holds the monitor while on screen and repaints
 * when the figures it shows have changed. A statsChanged signal is compared with m_drawn through
 * changedArea and differs; a difference schedules an update, and paintEvent then stores the
 * current figures in m_drawn and calls the subclass's paintContent. Separately, OnScreen reports
 * visibility to onScreenChanged, which retains or releases the monitor.
 */
#include "MonitorView.h"

#include "SystemFormat.h"

#include "OnScreen.h"
#include "SystemMonitor.h"
#include "chrome/WidgetHost.h"
#include "chrome/WidgetTitle.h"

#include <QPaintEvent>
#include <QPainter>

MonitorView::MonitorView(WidgetModelPtr model, SystemMonitor& monitor, bool gpu,
                         const QColor& accent, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_monitor(monitor), m_gpu(gpu), m_accent(accent)
{
    // Gives the first statsChanged something to compare with, so it is set before the connection
    // is made.
    m_drawn = m_monitor.stats();
    connect(&m_monitor, &SystemMonitor::statsChanged, this, [this](const SystemStats& next) {
        // The monitor publishes when any figure changed; this view redraws only what shows
        // its own, since every repaint also redraws the translucent panel below that area.
        const QRect area = changedArea(m_drawn, next);
        if (!area.isEmpty())
            update(area);
    });
    m_onScreen =
        std::make_unique<OnScreen>(this, m_model, [this](bool on) { onScreenChanged(on); });
    m_onScreen->start();
}

MonitorView::~MonitorView()
{
    // Ends the watcher while the other members still exist, because its callback reads m_holding,
    // m_gpu and m_monitor to give the hold back.
    m_onScreen.reset();
}

void MonitorView::onScreenChanged(bool on)
{
    // Repeated reports are dropped so that retain and release stay paired: on, on, off makes one
    // retain and one release. m_gpu is const, so the release matches the kind of retain.
    if (on == m_holding)
        return;
    m_holding = on;
    if (on)
        m_gpu ? m_monitor.retainGPU() : m_monitor.retain();
    else
        m_gpu ? m_monitor.releaseGPU() : m_monitor.release();
}

const SystemStats& MonitorView::stats() const
{
    return m_monitor.stats();
}

QColor MonitorView::accent() const
{
    // Inside a host the palette's highlight wins even over a valid m_accent; m_accent matters for
    // a view without a host.
    if (WidgetHost::of(const_cast<MonitorView*>(this)))
        return palette().color(QPalette::Highlight);
    return m_accent.isValid() ? m_accent : palette().color(QPalette::Highlight);
}

bool MonitorView::isDark() const
{
    if (const WidgetHost* host = WidgetHost::of(const_cast<MonitorView*>(this)))
        return host->isDark();
    // lightness runs from 0 to 255, so 128 splits the range in half.
    return palette().color(QPalette::Window).lightness() < 128;
}

QColor MonitorView::primaryText() const
{
    return palette().color(QPalette::WindowText);
}

QColor MonitorView::secondaryText() const
{
    QColor c = primaryText();
    c.setAlphaF(isDark() ? 0.6f : 0.55f);
    return c;
}

void MonitorView::setTitle(const std::optional<QString>& text, const QString& symbol)
{
    if (!text) {
        delete m_title;
        m_title = nullptr;
        return;
    }
    if (!m_title) {
        m_title = new WidgetTitle(*text, symbol, this);
        // A child added to a parent that is already visible stays hidden until it is shown. The
        // pointer is cleared on deletion above because resizeEvent and body test it.
        m_title->show();
    } else {
        m_title->setText(*text);
        m_title->setSymbol(symbol);
    }
    m_title->setGeometry(0, 0, width(), m_title->sizeHint().height());
}

void MonitorView::resizeEvent(QResizeEvent* event)
{
    if (m_title)
        m_title->setGeometry(0, 0, width(), m_title->sizeHint().height());
    QWidget::resizeEvent(event);
}

QRect MonitorView::changedArea(const SystemStats& before, const SystemStats& after) const
{
    return differs(before, after) ? rect() : QRect();
}

QRectF MonitorView::body() const
{
    QRectF area = QRectF(rect());
    // Moves the top edge and leaves the bottom in place: a title 20 high starts the content at 26.
    if (m_title)
        area.setTop(m_title->height() + 6);
    return area;
}

void MonitorView::paintEvent(QPaintEvent* event)
{
    ++m_paints;
    m_lastPaintArea = event->rect();
    // Taken at paint time, not when the signal arrives, so the next comparison is with what was
    // last painted even if several signals came before one paint.
    m_drawn = stats();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintContent(painter, body());
}

QList<AccessibleNode> MonitorView::describeRates() const
{
    AccessibleNode in = AccessibleNode::text(SystemFormat::transferRate(stats().netIn));
    in.description = tr("Received");
    AccessibleNode out = AccessibleNode::text(SystemFormat::transferRate(stats().netOut));
    out.description = tr("Sent");
    return {in, out};
}
