#include "LayerPopups.h"

#include "KeyboardHolder.h"
#include "PopupSurface.h"
#include "WaylandClient.h"
#include "WaylandSeat.h"

#include <QApplication>
#include <QChildEvent>
#include <QPaintEvent>

LayerPopups::LayerPopups(WaylandClient& client) : QObject(&client), m_client(client) {}

LayerPopups::~LayerPopups()
{
    // Gone with the connection, whose child this is: the compositor dropped the popups' objects
    // as it closed, so they are let go, not destroyed on it.
    for (Open& open : m_open)
        (void)open.surface.release();
    (void)m_keyboard.release();
}

void LayerPopups::install(WaylandClient& client)
{
    static LayerPopups* installed = nullptr;
    if (installed)
        return;
    installed = new LayerPopups(client);
    qApp->installEventFilter(installed);
}

WidgetSurface* LayerPopups::parentSurfaceFor(const QWidget* popup)
{
    const QWidget* owner = popup->parentWidget() ? popup->parentWidget()->window() : nullptr;
    WidgetSurface* surface = WidgetSurface::forWidget(owner);
    return surface && surface->isMapped() ? surface : nullptr;
}

LayerPopups::Open* LayerPopups::find(const QWidget* popup)
{
    for (Open& open : m_open) {
        if (open.widget == popup)
            return &open;
    }
    return nullptr;
}

bool LayerPopups::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show: {
        // Sent before Qt maps the window, so the popup can still be kept off the X screen.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->windowType() == Qt::Popup && !find(widget))
            opened(widget);
        break;
    }
    case QEvent::Hide: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->windowType() == Qt::Popup && find(widget))
            closed(widget);
        break;
    }
    case QEvent::Paint: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || m_open.empty())
            break;
        const Open* open = find(widget->window());
        PopupSurface* surface = open ? open->surface.get() : nullptr;
        if (surface && !surface->isDrawing()) {
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            surface->damage(widget->isWindow()
                                ? region
                                : region.translated(widget->mapTo(widget->window(), QPoint())));
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void LayerPopups::opened(QWidget* popup)
{
    WidgetSurface* parent = parentSurfaceFor(popup);
    WaylandSeat* seat = m_client.seat();
    if (!parent || !seat || !m_client.wmBase())
        return;
    // The compositor takes a grabbing popup only on top of the topmost one: those above the
    // parent (or all, for a panel) are gone first, as Qt is about to close them anyway.
    size_t keep = 0;
    while (keep < m_open.size() && m_open[keep].surface.get() != parent)
        ++keep;
    closeFrom(keep == m_open.size() ? 0 : keep + 1);

    // Qt keeps the popup as a window of its own but never maps it: the surface shows it.
    popup->setAttribute(Qt::WA_DontShowOnScreen);
    m_open.push_back({popup, parent, seat->lastPressSerial(), nullptr});
    // A menu deleted while open (one that deletes itself on close) takes its popups along.
    connect(popup, &QObject::destroyed, this, &LayerPopups::forgetDeleted, Qt::UniqueConnection);
    // The keys of the popups reach them through our surface that has the keyboard. The grab
    // leaves the keyboard where it is, so the holder takes it first.
    if (m_open.size() == 1 && !seat->keyboardFocus()) {
        m_keyboard = std::make_unique<KeyboardHolder>(m_client, popup, popup->pos());
        connect(m_keyboard.get(), &KeyboardHolder::ready, this, [this] {
            for (Open& open : m_open) {
                if (!open.surface)
                    showSurface(open);
            }
        });
        if (m_keyboard->surface())
            return;
    }
    showSurface(m_open.back());
}

void LayerPopups::showSurface(Open& open)
{
    if (!open.widget || !open.parent)
        return;
    open.surface = std::make_unique<PopupSurface>(m_client, open.widget, open.parent, open.serial);
    QWidget* popup = open.widget;
    if (!open.surface->surface()) {
        // Its parent went away meanwhile: closed rather than left open where none can see it.
        QMetaObject::invokeMethod(popup, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Closed as Qt closes a popup on a click outside it: one that deletes itself on close does.
    connect(open.surface.get(), &PopupSurface::dismissed, popup, [popup] { popup->close(); });
}

void LayerPopups::forgetDeleted()
{
    for (size_t i = 0; i < m_open.size(); ++i) {
        if (!m_open[i].widget) {
            closeFrom(i);
            return;
        }
    }
}

void LayerPopups::closed(QWidget* popup)
{
    for (size_t i = 0; i < m_open.size(); ++i) {
        if (m_open[i].widget == popup) {
            closeFrom(i);
            return;
        }
    }
}

void LayerPopups::closeFrom(size_t index)
{
    while (m_open.size() > index) {
        Open open = std::move(m_open.back());
        m_open.pop_back();
        open.surface.reset();
        if (open.widget) {
            // Shown again from elsewhere (a window of Studio), it is a window of its own.
            open.widget->setAttribute(Qt::WA_DontShowOnScreen, false);
            if (open.widget->isVisible())
                open.widget->hide();
        }
    }
    if (m_open.empty())
        m_keyboard.reset();
}
