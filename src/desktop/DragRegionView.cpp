#include "DragRegionView.h"

#include "AppStore.h"
#include "DisplayArrangement.h"
#include "DisplayGeometry.h"
#include "PanelGeometry.h"
#include "WidgetPanel.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>

#include <cmath>

namespace {
QPointF globalPoint(const QMouseEvent* event)
{
    const QPointF p = event->globalPosition();
    return {p.x(), PanelWindow::flipHeight() - p.y()};
}
} // namespace

DragRegionView::DragRegionView(QWidget* parent) : QWidget(parent)
{
    setMode(WindowTracker::Mode::move);
}

DragRegionView::~DragRegionView()
{
    // Destroyed mid-drag (the widget removed, the profile switched): only the cursor is ours to
    // restore. `onActive` is not told, its owner is going away with this view.
    stopTracking();
}

bool DragRegionView::stopTracking()
{
    const bool started = m_tracking && m_started;
    if (started && m_mode == WindowTracker::Mode::move)
        QGuiApplication::restoreOverrideCursor();
    m_tracking = false;
    m_started = false;
    setMouseTracking(false);
    return started;
}

void DragRegionView::cancel()
{
    if (!m_tracking)
        return;
    if (!stopTracking())
        return;
    if (m_onActive)
        m_onActive(false);
    if (WidgetPanel* p = panel())
        p->refreshFrame();
}

void DragRegionView::hideEvent(QHideEvent* event)
{
    // Edit mode ended, the handles faded out, the panel was ordered out or closed: the release
    // will not come here.
    cancel();
    QWidget::hideEvent(event);
}

void DragRegionView::setMode(WindowTracker::Mode mode)
{
    m_mode = mode;
    setCursor(mode == WindowTracker::Mode::move ? Qt::OpenHandCursor : Qt::SizeFDiagCursor);
}

WidgetPanel* DragRegionView::panel() const { return qobject_cast<WidgetPanel*>(window()); }

void DragRegionView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, event->position().toPoint(),
                               event->globalPosition().toPoint(), event->modifiers());
        // Not handled here, so it travels up to whoever offers the widget's menu.
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    begin(event, 1);
}

void DragRegionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::ControlModifier)) {
        mousePressEvent(event);
        return;
    }
    begin(event, 2);
}

void DragRegionView::begin(QMouseEvent* event, int clickCount)
{
    cancel(); // a press while tracking: the last release went to someone else
    if (m_model.expired() || !panel())
        return;
    m_tracking = true;
    m_started = false;
    // Motion with the button up reaches the region too, so a release taken by someone else
    // (a grab of the window manager) shows at the next motion.
    setMouseTracking(true);
    m_clickCount = clickCount;
    m_start = globalPoint(event);
    m_startFrame = panel()->frame();
}

void DragRegionView::mouseMoveEvent(QMouseEvent* event)
{
    const auto model = m_model.lock();
    WidgetPanel* p = panel();
    if (!m_tracking)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere: a grab taken by the window manager, or a press that
        // another window took over.
        cancel();
        return;
    }
    if (!model || !p) {
        cancel();
        return;
    }
    const QPointF point = globalPoint(event);
    const double dx = point.x() - m_start.x();
    const double dy = point.y() - m_start.y();
    if (!m_started) {
        if (std::hypot(dx, dy) < m_threshold)
            return;
        m_started = true;
        if (m_onActive)
            m_onActive(true);
        if (m_mode == WindowTracker::Mode::move)
            QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
    }
    AppStore& store = p->store();
    const PanelGeometry::SnapSettings settings{store.snapToGrid(), store.gridSize(),
                                               store.magneticEdges()};
    QList<CodableRect> others;
    for (const WidgetModelPtr& other : store.widgets()) {
        if (other != model && !other->hidden())
            others.append(other->frame());
    }
    const ScreenArrangement screens = p->displays().arrangement();
    if (m_mode == WindowTracker::Mode::move) {
        const CodableRect moved{m_startFrame.x + dx, m_startFrame.y + dy, m_startFrame.w,
                                m_startFrame.h};
        const CodableRect snapped =
            PanelGeometry::snapMovingFrame(moved, settings, others, screens);
        const QPointF origin = PanelGeometry::clampOrigin(
            snapped, PanelGeometry::visibleFrameAt(point, screens));
        p->setFrame({origin.x(), origin.y(), m_startFrame.w, m_startFrame.h});
    } else {
        p->setFrame(PanelGeometry::resizeFrame(m_startFrame, dx, dy, model->kind(), settings,
                                               others, screens));
    }
}

void DragRegionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    const auto model = m_model.lock();
    WidgetPanel* p = panel();
    if (!stopTracking()) {
        if (m_onClick)
            m_onClick(m_clickCount);
        return;
    }
    if (m_onActive)
        m_onActive(false);
    if (!model || !p)
        return;
    CodableRect frame = p->frame();
    if (const auto key = p->mirrorOn())
        frame = DisplayGeometry::unmappedFrame(frame, *key, model->frame(),
                                               p->displays().arrangement());
    model->setFrame(frame);
    if (m_mode == WindowTracker::Mode::resize && model->kind() == WidgetKind::zone
        && !model->boolean(QStringLiteral("collapsed"), false))
        model->setNumber(QStringLiteral("expandedH"), frame.h);
}
