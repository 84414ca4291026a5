/*
 * Binds one panel window to its widget model: model, theme and edit-mode signals are turned into
 * frame, input, shadow and blur settings on the window. The constructor applies each setting once
 * and connects the same method to the signals that can change it. Shadow state is cached in
 * members, which paintEvent() and resizeEvent() then read. Key presses pass through
 * handleKeyFirst(), which tries the model, then the tour between widgets, then the context menu.
 */
#include "WidgetPanel.h"

#include "AppStore.h"
#include "DisplayArrangement.h"
#include "DisplayGeometry.h"
#include "FirstPaint.h"
#include "KeyboardDemand.h"
#include "chrome/HostAppearance.h"
#include "chrome/PanelShadow.h"
#include "chrome/WidgetHost.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// The base class is initialised before the members, so model->kind() is read before `model` is
// moved from. The body must use m_model.
WidgetPanel::WidgetPanel(WidgetModelPtr model, AppStore& store, DisplayArrangement& displays,
                         std::optional<QString> mirrorOn)
    : PanelWindow(model->kind() == WidgetKind::zone), m_model(std::move(model)), m_store(store),
      m_displays(displays), m_mirrorOn(std::move(mirrorOn))
{
    setWindowTitle(m_model->title());
    // Must exist before the first frame change, since a resize reaches layoutChildren(), which
    // dereferences it.
    m_content = new WidgetHost(m_model, m_store, this);

    refreshFrame();
    connect(m_model.get(), &WidgetModel::frameChanged, this, &WidgetPanel::refreshFrame);
    applyInputSettings();
    connect(m_model.get(), &WidgetModel::configChanged, this, &WidgetPanel::applyInputSettings);
    connect(&m_store.edit(), &EditState::isEditingChanged, this,
            &WidgetPanel::applyInputSettings);
    applyShadow();
    connect(&m_store.theme(), &ThemeStore::themeChanged, this, &WidgetPanel::applyShadow);
    connect(m_model.get(), &WidgetModel::configChanged, this, &WidgetPanel::applyShadow);
    // contentRect() depends on the margin, so the child is placed again and the blur region
    // rebuilt to match.
    connect(this, &PanelWindow::marginChanged, this, [this] {
        layoutChildren();
        applyShadow();
    });
    connect(this, &PanelWindow::exposedChanged, this, [this](bool exposed) {
        // Passes on real differences only, so a repeated exposure report does not set the model
        // again.
        if (exposed != m_model->isVisible())
            m_model->setVisible(exposed);
    });
}

WidgetPanel::~WidgetPanel() = default;

CodableRect WidgetPanel::targetFrame() const
{
    if (!m_mirrorOn)
        return m_model->frame();
    return DisplayGeometry::mappedFrame(m_model->frame(), *m_mirrorOn, m_displays.arrangement());
}

double WidgetPanel::frameFlipHeight() const
{
    const ScreenArrangement screens = m_displays.arrangement();
    return screens.screens.isEmpty() ? PanelWindow::flipHeight()
                                     : screens.screens.first().frame.h;
}

void WidgetPanel::refreshFrame()
{
    const CodableRect target = targetFrame();
    // A frame with a non-finite number is ignored and the panel stays where it is; an equal one
    // causes no window move.
    if (target.isFinite() && !(target == frame()))
        setFrame(target);
}

void WidgetPanel::applyInputSettings()
{
    const bool editing = m_store.edit().isEditing();
    // Edit mode suspends click-through so the widget can be grabbed. The setting itself is
    // untouched and applies again when isEditingChanged runs this after editing.
    setClickThrough(m_model->boolean(QStringLiteral("clickThrough"), false) && !editing);
    setFloating(m_model->boolean(QStringLiteral("floating"), false));
    m_private = m_model->boolean(QStringLiteral("private"), false);
}

void WidgetPanel::applyShadow()
{
    const Theme& theme = m_store.theme().theme();
    const HostAppearance look = HostAppearance::of(theme, *m_model);
    const bool picture = !look.bgImage.isEmpty();
    const bool casts = theme.shadow && (look.material != MaterialStyle::clear || picture);
    bool blurs = false;
    switch (look.material) {
    case MaterialStyle::glass:
    case MaterialStyle::liquidGlass:
    case MaterialStyle::frosted:
    case MaterialStyle::dark:
        blurs = !picture; // a picture covers the whole shape
        break;
    default:
        break;
    }
    // Most configuration changes (a note's text) leave all of this as it is.
    if (m_shadowApplied && casts == m_castsShadow && blurs == m_blursBehind
        && look.cornerRadius == m_radius && look.opacity == m_opacity
        && m_appliedMargin == margin())
        return;
    // The cache is filled before setShadowMargin(), so an applyShadow() run through marginChanged
    // already compares with the new look.
    m_shadowApplied = true;
    m_castsShadow = casts;
    m_blursBehind = blurs;
    m_radius = look.cornerRadius;
    m_opacity = look.opacity;
    setShadowMargin(m_castsShadow ? PanelShadow::margin : 0);
    m_appliedMargin = margin();
    // An empty region takes back a blur requested earlier.
    setBlurBehind(m_blursBehind ? roundedRegion(contentRect().size(), m_radius) : QRegion());
    update();
}

// The region starts at (0, 0) of the visible frame, not of the window with its margin. Rounding to
// whole points turns the corner curves into small steps.
QRegion WidgetPanel::roundedRegion(const QSize& size, double radius)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    return QRegion(shape.toFillPolygon().toPolygon());
}

void WidgetPanel::layoutChildren()
{
    m_content->setGeometry(contentRect());
}

void WidgetPanel::paintEvent(QPaintEvent*)
{
    // Called ahead of the early return, so a panel without a shadow counts as the first paint too.
    FirstPaint::mark();
    if (margin() == 0 || !m_castsShadow)
        return;
    QPainter painter(this);
    // A widget drawn at the theme's opacity casts a shadow as faint.
    painter.setOpacity(std::clamp(m_opacity, 0.0, 1.0));
    PanelShadow::paint(painter, QRectF(contentRect()), m_radius, devicePixelRatioF());
}

void WidgetPanel::showEvent(QShowEvent* event)
{
    // The frame is otherwise pushed only when the model's frame changes.
    refreshFrame();
    PanelWindow::showEvent(event);
}

void WidgetPanel::resizeEvent(QResizeEvent* event)
{
    PanelWindow::resizeEvent(event);
    layoutChildren();
    // applyShadow() does not compare sizes, so the region has to be renewed here to fit the new
    // one.
    if (m_blursBehind)
        setBlurBehind(roundedRegion(contentRect().size(), m_radius));
}

bool WidgetPanel::wantsKeyboard(QPoint position) const
{
    if (PanelWindow::wantsKeyboard(position))
        return true;
    // In edit mode the overlay takes every click: nothing is typed into.
    if (m_store.edit().isEditing())
        return false;
    // childAt() gives null where no child lies, which wantsKeys() answers with false.
    return KeyboardDemand::wantsKeys(childAt(position), this);
}

std::optional<bool> WidgetPanel::tourDirection(int key, Qt::KeyboardModifiers modifiers,
                                               bool typesTabs)
{
    // The comparisons below need exact modifiers, so the keypad flag is dropped first.
    modifiers &= ~Qt::KeypadModifier;
    if ((key == Qt::Key_Tab && modifiers == Qt::NoModifier) ||
        (key == Qt::Key_F6 && modifiers == Qt::NoModifier))
        return typesTabs && key == Qt::Key_Tab ? std::nullopt : std::optional<bool>(true);
    // Qt usually reports Shift+Tab as Key_Backtab, so both forms are accepted. F6 still goes back
    // while typesTabs is true; the Tab forms then give no direction and stay with the text.
    if ((key == Qt::Key_Backtab || key == Qt::Key_Tab || key == Qt::Key_F6) &&
        modifiers == Qt::ShiftModifier)
        return typesTabs && key != Qt::Key_F6 ? std::nullopt : std::optional<bool>(false);
    return std::nullopt;
}

bool WidgetPanel::opensMenu(int key, Qt::KeyboardModifiers modifiers)
{
    return (key == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

namespace {
/// Whether the focused widget types Tab into its text rather than leaving with it.
bool typesTabs(const QWidget* focus)
{
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        return !text->isReadOnly() && !text->tabChangesFocus();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus))
        return !plain->isReadOnly() && !plain->tabChangesFocus();
    return false;
}
} // namespace

bool WidgetPanel::handleKeyFirst(QKeyEvent* event)
{
    if (m_model->handleKey(event))
        return true;
    // Tests whether there is a direction, not which one: an optional holding false still enters
    // the branch and means back.
    if (const auto forward =
            tourDirection(event->key(), event->modifiers(), typesTabs(focusWidget()))) {
        Q_EMIT keyboardTourRequested(*forward, quint32(event->timestamp()));
        return true;
    }
    if (opensMenu(event->key(), event->modifiers())) {
        const QPoint centre = m_content->rect().center();
        // A key press has no pointer position, so the menu is placed at the content's centre.
        // sendEvent() delivers before returning, so the event can live on the stack.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, centre, m_content->mapToGlobal(centre));
        QCoreApplication::sendEvent(m_content, &menu);
        return true;
    }
    return false;
}
