#include "PanelWindow.h"

#include "ScreenCoordinates.h"
#include "X11Desktop.h"

#include <QEvent>
#include <QWindow>

namespace {
const QByteArray below = "_NET_WM_STATE_BELOW";
const QByteArray above = "_NET_WM_STATE_ABOVE";

Qt::WindowFlags baseFlags(bool acceptsFocus)
{
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    if (!acceptsFocus)
        flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}
} // namespace

PanelWindow::PanelWindow(bool acceptsFocus, QWidget* parent)
    : QWidget(parent, baseFlags(acceptsFocus)), m_acceptsFocus(acceptsFocus)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_X11DoNotAcceptFocus, !acceptsFocus);
    // The native window exists from the start so its properties can be set before mapping.
    winId();
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    watchCovered();
}

void PanelWindow::watchCovered()
{
    X11Desktop::watchCovered(winId(), this, [this](bool covered) {
        m_covered = covered;
        updateExposed();
    });
}

PanelWindow::~PanelWindow() = default;

double PanelWindow::flipHeight() { return ScreenCoordinates::firstScreenHeight().value_or(0); }

CodableRect PanelWindow::frame() const
{
    return ScreenCoordinates::fromQt(QRectF(geometry()), flipHeight());
}

void PanelWindow::setFrame(const CodableRect& frame)
{
    const QRect target = ScreenCoordinates::toQt(frame, flipHeight()).toRect();
    if (target != geometry())
        setGeometry(target);
}

void PanelWindow::setFloating(bool floating)
{
    if (floating == m_floating)
        return;
    m_floating = floating;
    if (isVisible()) {
        X11Desktop::requestState(winId(), !floating, below);
        X11Desktop::requestState(winId(), floating, above);
    }
}

void PanelWindow::setClickThrough(bool on)
{
    if (on == m_clickThrough)
        return;
    m_clickThrough = on;
    applyFlags();
}

void PanelWindow::applyFlags()
{
    Qt::WindowFlags flags = baseFlags(m_acceptsFocus);
    if (m_clickThrough)
        flags |= Qt::WindowTransparentForInput;
    // Telling the native window directly keeps the widget mapped; QWidget::setWindowFlags
    // would recreate and hide it.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle())
        handle->setFlags(flags);
}

void PanelWindow::orderFront()
{
    if (!isVisible()) {
        // Window managers drop these when a window is withdrawn; set them before every map.
        const WId id = winId();
        X11Desktop::setStateBeforeMap(id, wantedStates(), {m_floating ? below : above});
        X11Desktop::setOnAllDesktops(id, false);
        show();
    }
    raise();
}

void PanelWindow::orderOut() { hide(); }

QList<QByteArray> PanelWindow::wantedStates() const
{
    return {m_floating ? above : below, "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_SKIP_PAGER"};
}

void PanelWindow::ensureDesktopStates()
{
    // Mapped again right after an unmap, the window manager may still have been withdrawing
    // the window and dropped what was set before the map; ask again for what is missing.
    if (!X11Desktop::isAvailable())
        return;
    const QList<QByteArray> states = X11Desktop::windowStates(winId());
    for (const QByteArray& state : wantedStates()) {
        if (!states.contains(state) && X11Desktop::wmSupports(state))
            X11Desktop::requestState(winId(), true, state);
    }
    if (X11Desktop::cardinal(winId(), "_NET_WM_DESKTOP") != 0xFFFFFFFFu)
        X11Desktop::setOnAllDesktops(winId(), true);
}

bool PanelWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        if (windowHandle()->isExposed() && !m_exposed)
            ensureDesktopStates();
        updateExposed();
    }
    return QWidget::eventFilter(watched, event);
}

void PanelWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateExposed();
}

void PanelWindow::updateExposed()
{
    const bool exposed = isVisible() && windowHandle() && windowHandle()->isExposed() && !m_covered;
    if (exposed == m_exposed)
        return;
    m_exposed = exposed;
    Q_EMIT exposedChanged(exposed);
}
