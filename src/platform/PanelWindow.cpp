#include "PanelWindow.h"

#include "AttentionRefusal.h"
#include "CompositorWatch.h"
#include "PanelPresentation.h"
#include "SessionKind.h"
#include "SwayIpc.h"
#include "ScreenCoordinates.h"
#include "X11Desktop.h"
#include "X11Keyboard.h"
#include "X11WindowShape.h"
#include "wayland/LayerPopups.h"
#include "wayland/LayerSurface.h"
#include "wayland/WaylandClient.h"
#include "wayland/WaylandSeat.h"

#include <QApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
const QByteArray below = "_NET_WM_STATE_BELOW";
const QByteArray above = "_NET_WM_STATE_ABOVE";

Qt::WindowFlags baseFlags()
{
    // WM_HINTS input stays false: the window manager never hands a panel the keyboard on a
    // click. The panel takes it itself when the click asks for it.
    return Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint
           | Qt::WindowDoesNotAcceptFocus;
}
} // namespace

PanelWindow::PanelWindow(bool keyboardOnAnyClick, QWidget* parent)
    : QWidget(parent, baseFlags()), m_keyboardOnAnyClick(keyboardOnAnyClick)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_X11DoNotAcceptFocus, true);
    if (PanelPresentation::layerSurfacesInUse()) {
        // Qt keeps the window where the surface is, so menus and tooltips open beside it, but
        // never maps it: the compositor shows the surface instead.
        setAttribute(Qt::WA_DontShowOnScreen);
        m_layer = std::make_unique<LayerSurface>(*WaylandClient::shared(), this);
        m_layer->setKeyboardInteractive(keyboardOnAnyClick);
        connect(m_layer.get(), &LayerSurface::mappedChanged, this, &PanelWindow::updateExposed);
        connect(m_layer.get(), &LayerSurface::unseenChanged, this, &PanelWindow::updateExposed);
        watchPaints(this);
        // Its menus open as popups of the surface.
        LayerPopups::install(*WaylandClient::shared());
    }
    // The native window exists from the start so its properties can be set before mapping.
    winId();
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    AttentionRefusal::shared().add(winId());
    if (!m_layer)
        watchCovered();
    connect(&CompositorWatch::shared(), &CompositorWatch::runningChanged, this,
            &PanelWindow::applyMargin);
}

void PanelWindow::watchCovered()
{
    X11Desktop::watchCovered(
        winId(), this,
        [this](bool covered) {
            m_covered = covered;
            updateExposed();
        },
        [this] { return int(std::lround(m_margin * devicePixelRatio())); });
    connect(this, &PanelWindow::marginChanged, this, [] { X11Desktop::recheckCovered(); });
}

PanelWindow::~PanelWindow() { AttentionRefusal::shared().remove(winId()); }

void PanelWindow::watchPaints(QWidget* widget)
{
    // Every paint of the window or a child is what changed on the surface: an opaque child
    // paints without its window.
    widget->installEventFilter(this);
    for (QObject* child : widget->children()) {
        // A menu is a window of its own, drawn on a surface of its own.
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            watchPaints(static_cast<QWidget*>(child));
    }
}

double PanelWindow::flipHeight() { return ScreenCoordinates::firstScreenHeight().value_or(0); }

CodableRect PanelWindow::frame() const
{
    const QMargins m(m_margin, m_margin, m_margin, m_margin);
    return ScreenCoordinates::fromQt(QRectF(geometry().marginsRemoved(m)), frameFlipHeight());
}

void PanelWindow::setFrame(const CodableRect& frame)
{
    const QMargins m(m_margin, m_margin, m_margin, m_margin);
    const QRect target =
        ScreenCoordinates::toQt(frame, frameFlipHeight()).toRect().marginsAdded(m);
    if (target != geometry())
        setGeometry(target);
}

QRect PanelWindow::contentRect() const
{
    return rect().marginsRemoved(QMargins(m_margin, m_margin, m_margin, m_margin));
}

void PanelWindow::setShadowMargin(int margin)
{
    margin = std::max(0, margin);
    if (margin == m_wantedMargin)
        return;
    m_wantedMargin = margin;
    applyMargin();
}

void PanelWindow::applyMargin()
{
    const int margin = CompositorWatch::shared().isRunning() ? m_wantedMargin : 0;
    if (margin == m_margin)
        return;
    const CodableRect visible = frame();
    m_margin = margin;
    setFrame(visible); // the visible frame stays where it was
    applyShape();
    Q_EMIT marginChanged(margin);
    update();
}

void PanelWindow::setBlurBehind(const QRegion& region)
{
    if (region == m_blurBehind)
        return;
    m_blurBehind = region;
    X11WindowShape::setBlurRegion(winId(), region);
}

void PanelWindow::applyShape()
{
    if (m_layer)
        m_layer->setInputRegion(m_margin > 0 ? QRegion(contentRect()) : QRegion());
    const WId id = winId();
    // Click-through windows take no input at all; the toolkit keeps that shape.
    if (!m_clickThrough)
        X11WindowShape::setInputRegion(
            id, m_margin > 0 ? std::optional<QRegion>(contentRect()) : std::nullopt);
    X11WindowShape::setFrameExtents(id, QMargins(m_margin, m_margin, m_margin, m_margin));
    // Read inside the frame extents just set, like the region itself: it needs no shift.
    X11WindowShape::setBlurRegion(id, m_blurBehind);
}

void PanelWindow::setFloating(bool floating)
{
    if (floating == m_floating)
        return;
    m_floating = floating;
    if (m_layer) {
        m_layer->setLayer(floating ? LayerSurface::Layer::Top : LayerSurface::Layer::Bottom);
        return;
    }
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
    if (m_layer)
        m_layer->setInputEnabled(!on);
    applyFlags();
}

void PanelWindow::applyFlags()
{
    Qt::WindowFlags flags = baseFlags();
    if (m_clickThrough)
        flags |= Qt::WindowTransparentForInput;
    // Telling the native window directly keeps the widget mapped; QWidget::setWindowFlags
    // would recreate and hide it.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle())
        handle->setFlags(flags);
    if (m_margin > 0)
        applyShape(); // the toolkit gave the whole window its input back
}

void PanelWindow::orderFront()
{
    if (m_layer) {
        // Panels of one layer are not ordered among themselves; a layer surface has no raise.
        show();
        m_layer->setGeometry(geometry());
        m_layer->show();
        return;
    }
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
    if (m_layer && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && !m_layer->isDrawing()) {
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            m_layer->damage(widget == this ? region
                                           : region.translated(widget->mapTo(this, QPoint())));
        } else if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
                watchPaints(static_cast<QWidget*>(child));
        } else if (event->type() == QEvent::CursorChange || event->type() == QEvent::Show
                   || event->type() == QEvent::Hide) {
            // The compositor shows our cursor image, not Qt: a change under a resting pointer
            // (edit mode's handles coming) is passed on.
            // Once the change is done (a widget shown is found under the pointer only then).
            QMetaObject::invokeMethod(
                this,
                [] {
                    if (WaylandSeat* seat = WaylandClient::shared()->seat())
                        seat->followCursorShape();
                },
                Qt::QueuedConnection);
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != windowHandle())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Expose:
        if (windowHandle()->isExposed() && !m_exposed)
            ensureDesktopStates();
        updateExposed();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        pressed(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::Enter:
    case QEvent::MouseMove:
        // The compositor gives a layer surface the keyboard on the click itself, as it sees
        // the surface then: a click may take it only over a place that takes typing.
        if (m_layer && static_cast<QSinglePointEvent*>(event)->buttons() == Qt::NoButton)
            m_layer->setKeyboardInteractive(
                wantsKeyboard(static_cast<QSinglePointEvent*>(event)->position().toPoint()));
        break;
    case QEvent::KeyPress: {
        // Qt passes the keys on to an open menu; Escape closes the menu, not the typing.
        if (QApplication::activePopupWidget())
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleKeyFirst(key))
            return true;
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier
            && hasKeyboard()) {
            giveKeyboardBack(quint32(key->timestamp()));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool PanelWindow::wantsKeyboard(QPoint) const { return m_keyboardOnAnyClick; }

bool PanelWindow::handleKeyFirst(QKeyEvent*) { return false; }

void PanelWindow::pressed(const QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto time = quint32(event->timestamp());
    if (wantsKeyboard(event->position().toPoint())) {
        takeKeyboard(time);
        return;
    }
    // A click on another panel that has nothing to type into: the keyboard goes back.
    auto* holder = qobject_cast<PanelWindow*>(QApplication::activeWindow());
    if (holder && holder != this)
        holder->giveKeyboardBack(time);
}

void PanelWindow::takeKeyboard(quint32 time)
{
    if (m_layer)
        return; // the compositor gave it with the click (see the motion that came before)
    if (hasKeyboard() || !X11Desktop::isAvailable())
        return;
    const quint64 active = X11Desktop::activeWindow();
    // Taken over from another panel: the keyboard still goes back to where the user was.
    if (auto* panel = qobject_cast<PanelWindow*>(QWidget::find(WId(active))))
        m_returnFocusTo = panel->m_returnFocusTo;
    else
        m_returnFocusTo = active;
    X11Keyboard::setInputHint(winId(), true);
    X11Keyboard::focus(winId(), time);
}

void PanelWindow::giveKeyboardBack(quint32 time)
{
    if (!hasKeyboard())
        return;
    if (m_layer) {
        keyboardBackToCompositor();
        return;
    }
    X11Keyboard::setInputHint(winId(), false);
    X11Keyboard::activate(std::exchange(m_returnFocusTo, 0), time);
}

void PanelWindow::keyboardBackToCompositor()
{
    // The surface stops taking the keyboard; sway 1.7 still leaves it the keys until a window
    // is focused again, which its control socket does: the window that had the focus last.
    // The next motion over a place that takes typing lets a click take the keyboard again.
    m_layer->setKeyboardInteractive(false);
    QApplication::setActiveWindow(nullptr);
    const auto report = [](const char* outcome) {
        if (qEnvironmentVariableIsSet("TESSALY_DEBUG"))
            qWarning("panel: keyboard handed back: %s", outcome);
    };
    const auto focusLast = [this, report](std::optional<QByteArray> tree) {
        const auto window =
            tree ? SwayIpc::lastFocusedWindow(QJsonDocument::fromJson(*tree).object())
                 : std::nullopt;
        if (!window) {
            report("no window to go back to (sway keeps the keyboard on the panel)");
            return;
        }
        const QByteArray focus = "[con_id=" + QByteArray::number(*window) + "] focus";
        if (!SwayIpc::request(SwayIpc::RunCommand, focus, this,
                              [report, focus](auto) { report(focus.constData()); }))
            report("sway unreached");
    };
    if (SessionKind::current().compositor != SessionKind::Compositor::Sway
        || !SwayIpc::request(SwayIpc::GetTree, {}, this, focusLast))
        report("no way to ask the compositor (it keeps the keyboard on the panel)");
}

void PanelWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_layer)
        m_layer->setGeometry(geometry());
}

void PanelWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_layer) {
        m_layer->setGeometry(geometry());
        m_layer->setInputRegion(m_margin > 0 ? QRegion(contentRect()) : QRegion());
    }
    if (m_margin > 0 && !m_clickThrough)
        X11WindowShape::setInputRegion(winId(), QRegion(contentRect()));
}

void PanelWindow::changeEvent(QEvent* event)
{
    // The keyboard went elsewhere: clicks no longer give it to this window.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !m_layer)
        X11Keyboard::setInputHint(winId(), false);
    QWidget::changeEvent(event);
}

void PanelWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_layer)
        m_layer->hide();
    updateExposed();
}

void PanelWindow::updateExposed()
{
    // A layer surface counts as seen while mapped and answered: the compositor tells no client
    // what covers it, but stops answering its frames where it shows it nowhere (under a
    // fullscreen window). Windows that cover it without being fullscreen go unnoticed.
    const bool exposed = m_layer ? isVisible() && m_layer->isMapped() && !m_layer->isUnseen()
                                 : isVisible() && windowHandle() && windowHandle()->isExposed()
                                       && !m_covered;
    if (exposed == m_exposed)
        return;
    m_exposed = exposed;
    Q_EMIT exposedChanged(exposed);
}
