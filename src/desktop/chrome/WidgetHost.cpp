/*
 * Wraps one widget's content in its chrome and keeps it in step with the theme, the model, the
 * edit state and the pointer. Changes of theme, system scheme or configuration go through
 * applyAppearance, which stores a new HostAppearance and pushes it into the palette, font, effects
 * and children; the other methods read that stored copy. Pictures take two asynchronous steps:
 * refreshPicture gets a decoded image for the size bucket, and requestRender has it prepared for
 * the exact size. applyTopLayer alone decides what lies on top.
 */
#include "WidgetHost.h"

#include "AppStore.h"
#include "ChromeHooks.h"
#include "Colour.h"
#include "EditOverlay.h"
#include "HairlineBorder.h"
#include "HoverHandles.h"
#include "ImageBackground.h"
#include "PictureCache.h"
#include "PictureRenderer.h"
#include "ColorScheme.h"
#include "PlaceholderView.h"
#include "WidgetBackground.h"
#include "WidgetContextMenu.h"
#include "symbols/FontDesign.h"

#include <QContextMenuEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QColor colourOf(const QString& text)
{
    const Rgb c = parseColour(text);
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b));
}
} // namespace

WidgetHost::TopLayer WidgetHost::topLayerFor(bool editing, bool hovered, bool hoverHandles,
                                             bool locked)
{
    if (editing)
        return TopLayer::editOverlay;
    if (hovered && hoverHandles && !locked)
        return TopLayer::hoverHandles;
    return TopLayer::none;
}

WidgetHost::WidgetHost(WidgetModelPtr model, AppStore& store, QWidget* parent)
    : QWidget(parent), m_model(std::move(model)), m_store(store)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Worked out ahead of applyAppearance because the content factory below needs the accent.
    // m_applied stays false, so the first applyAppearance still does its full work although the
    // appearance already matches.
    m_appearance = HostAppearance::of(store.theme().theme(), *m_model);
    m_accent = colourOf(m_appearance.accentHex);

    m_contentFrame = new QWidget(this);
    auto* layout = new QVBoxLayout(m_contentFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto& factory = ChromeHooks::current().makeContent;
    m_content = factory ? factory(m_model, m_accent, m_contentFrame) : nullptr;
    // Also covers a factory that is set but returns null for this model.
    if (!m_content)
        m_content = new PlaceholderView(m_model, m_contentFrame);
    layout->addWidget(m_content);

    m_renderer = new PictureRenderer(this);
    connect(m_renderer, &PictureRenderer::rendered, this, qOverload<>(&QWidget::update));

    m_border = new HairlineBorder(this);
    m_handles = new HoverHandles(m_model, this);
    // Needs the content frame, renderer, border and handles, which it uses without a null check.
    // The overlay is the one child it tests for, since that is built later.
    applyAppearance();
    connect(&store.theme(), &ThemeStore::themeChanged, this, &WidgetHost::applyAppearance);
    // "Match System" themes follow the desktop's light or dark preference as it changes.
    connect(&ColorScheme::shared(), &ColorScheme::prefersDarkChanged, this,
            &WidgetHost::applyAppearance);
    connect(m_model.get(), &WidgetModel::configChanged, this, &WidgetHost::applyAppearance);
    connect(&store.edit(), &EditState::isEditingChanged, this, &WidgetHost::applyTopLayer);
    connect(&store, &AppStore::hoverHandlesChanged, this, &WidgetHost::applyTopLayer);
    applyTopLayer();
}

WidgetHost::~WidgetHost() = default;

// The search begins with the widget itself, so a host yields itself; a null argument yields null.
WidgetHost* WidgetHost::of(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* host = qobject_cast<WidgetHost*>(w))
            return host;
    }
    return nullptr;
}

int WidgetHost::pictureBucket() const { return PictureCache::bucket(QSizeF(size())); }

void WidgetHost::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    applyTopLayer();
}

// Compares the new appearance with the one last applied and stops if nothing visible differs.
// Otherwise the members are updated first, because layoutChildren, refreshPicture and
// applyTopLayer at the end read m_appearance rather than the local copy.
void WidgetHost::applyAppearance()
{
    const Theme& theme = m_store.theme().theme();
    const HostAppearance next = HostAppearance::of(theme, *m_model);
    const bool dark = isDarkAppearance(theme.appearance, next);
    const QColor accent = colourOf(next.accentHex);
    // Most configuration changes (a note's text, a list) leave the chrome as it is; the
    // content below is not restyled for them.
    if (m_applied && next == m_appearance && dark == m_dark && theme == m_appliedTheme)
        return;
    m_applied = true;
    m_appliedTheme = theme;
    m_appearance = next;
    m_dark = dark;

    // Text and controls in the theme's light or dark look, the accent as their tint.
    QPalette p = QGuiApplication::palette();
    const QColor primary = dark ? QColor(255, 255, 255) : QColor(0, 0, 0, 222);
    QColor secondary = primary;
    // The placeholder text is the primary colour with its alpha replaced, not multiplied: in the
    // light look 222 of 255 becomes 0.55.
    secondary.setAlphaF(dark ? 0.6f : 0.55f);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                            QPalette::BrightText})
        p.setColor(role, primary);
    p.setColor(QPalette::PlaceholderText, secondary);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Window, Qt::transparent);
    p.setColor(QPalette::Base, dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 12));
    p.setColor(QPalette::Button, dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 15));
    setPalette(p);
    QFont f = QGuiApplication::font();
    f.setPointSizeF(FontDesign::pointSizeFor(13));
    setFont(FontDesign::apply(next.font, f));

    // The content's drop shadow keeps text legible on the bare wallpaper.
    if (next.contentShadow && !m_shadow) {
        m_shadow = new QGraphicsDropShadowEffect(m_contentFrame);
        m_shadow->setColor(QColor(0, 0, 0, int(0.45 * 255)));
        m_shadow->setBlurRadius(6);
        m_shadow->setOffset(0, 1);
        m_contentFrame->setGraphicsEffect(m_shadow); // takes ownership
    } else if (!next.contentShadow && m_shadow) {
        m_contentFrame->setGraphicsEffect(nullptr); // deletes it
        m_shadow = nullptr;
    }
    // The whole host at the theme's opacity.
    if (next.opacity < 1) {
        // An effect from an earlier pass is reused. At full opacity it is removed altogether,
        // which spares the host being drawn through an offscreen pixmap.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(std::max(0.0, next.opacity));
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }

    m_border->setRadius(next.cornerRadius);
    m_border->setHairline(next.border);
    if (m_overlay) {
        m_overlay->setRadius(next.cornerRadius);
        m_overlay->setAccent(accent);
    }
    m_handles->setAccent(accent);
    // The constructor has already stored the accent and given it to the content, so the first pass
    // normally emits nothing. Later changes reach the content through this signal.
    if (accent != m_accent) {
        m_accent = accent;
        // A valid colour means the ring is showing; recolouring it without this test would light
        // it on a window that is not active.
        if (m_border->focusRing().isValid())
            m_border->setFocusRing(accent);
        Q_EMIT accentChanged(accent);
    }
    layoutChildren();
    refreshPicture();
    // refreshPicture returns early when the picture key is unchanged, so a change of blur alone
    // reaches the renderer through this call.
    requestRender();
    // The lock is part of the appearance and may have changed, which shows or hides the hover
    // handles.
    applyTopLayer();
    update();
}

EditOverlay& WidgetHost::overlay()
{
    // Built when edit mode first shows it: at rest nothing does.
    if (m_overlay)
        return *m_overlay;
    m_overlay = new EditOverlay(m_model, this);
    m_overlay->hide();
    // Catches up on the radius, accent and geometry, which applyAppearance and layoutChildren skip
    // while there is no overlay.
    m_overlay->setRadius(m_appearance.cornerRadius);
    m_overlay->setAccent(m_accent);
    m_overlay->setGeometry(rect());
    connect(m_overlay, &EditOverlay::configureClicked, this, [this] {
        if (const auto& open = ChromeHooks::current().openStudio)
            open(QStringLiteral("desktop"), m_model->id());
    });
    connect(m_overlay, &EditOverlay::duplicateClicked, this, [this] {
        const QUuid id = m_model->id();
        // The queued call captures the store and the id but not this host, which may be gone by
        // the time it runs.
        AppStore& s = m_store;
        QTimer::singleShot(0, &s, [&s, id] { s.duplicateWidget(id); });
    });
    connect(m_overlay, &EditOverlay::removeClicked, this, [this] {
        // Removing ends this host; it happens after the click has been handled.
        const QUuid id = m_model->id();
        AppStore& s = m_store;
        QTimer::singleShot(0, &s, [&s, id] { s.removeWidget(id); });
    });

    return *m_overlay;
}

// Recomputes the top layer from the edit state, hover, setting and lock, so it can be called after
// any of them changes and repeated without harm.
void WidgetHost::applyTopLayer()
{
    const bool editing = m_store.edit().isEditing();
    const TopLayer next =
        topLayerFor(editing, m_hovered, m_store.hoverHandles(), m_appearance.locked);
    m_topLayer = next;
    // The overlay takes every click in edit mode; the content takes none then.
    m_contentFrame->setAttribute(Qt::WA_TransparentForMouseEvents, editing);
    if (next == TopLayer::editOverlay) {
        overlay().show();
        // Brought above its siblings, the border and handles among them, since a late-built
        // overlay may otherwise be covered. overlay() has set m_overlay by now.
        m_overlay->raise();
    } else if (m_overlay) {
        m_overlay->hide();
    }
    m_handles->setShown(next == TopLayer::hoverHandles);
}

// Places the children from the current size and the stored appearance, so it must run after either
// changes.
void WidgetHost::layoutChildren()
{
    const QRect all = rect();
    const int pad = int(std::lround(m_appearance.padding));
    const QRect inner = all.adjusted(pad, pad, -pad, -pad);
    m_contentFrame->setGeometry(inner);
    // Content reaching into the rounded corners is clipped to them.
    const double r = m_appearance.cornerRadius;
    // With padding 8 and radius 22 on a 200 by 100 host, the frame sits at (8, 8) and the mask is
    // the host's outline moved by -8 in both directions, because a mask is given in the frame's
    // own coordinates. Padding of at least the radius keeps the frame clear of the curves and
    // needs no mask.
    if (pad < r) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(all).translated(-pad, -pad), r, r);
        m_contentFrame->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    } else {
        m_contentFrame->clearMask();
    }
    m_border->setGeometry(all);
    if (m_overlay)
        m_overlay->setGeometry(all);
    m_handles->setGeometry(all);
}

void WidgetHost::resizeEvent(QResizeEvent*)
{
    layoutChildren();
    // Asks for a new decode just when the size moves into another bucket; the render after it is
    // needed for each new size.
    refreshPicture();
    requestRender();
}

// Hands the renderer the image, its key, the logical size and the pixel ratio. Without a picture
// the blur is sent as 0, whatever the appearance holds.
void WidgetHost::requestRender()
{
    // The picture as drawn at this size; while it is made, the last one stands in.
    m_renderer->request({m_picture, m_pictureKey, size(), devicePixelRatioF(),
                         m_picture.isNull() ? 0 : m_appearance.bgBlur});
}

// Keeps m_picture matched to the image path and the size bucket. The old picture stays in place
// until the new one arrives.
void WidgetHost::refreshPicture()
{
    const QString path = m_appearance.bgImage;
    if (path.isEmpty()) {
        // Clearing the key makes an answer still on its way for the old picture fail the check in
        // the callback, so it cannot bring the picture back.
        m_pictureKey.clear();
        m_picture = {};
        requestRender();
        return;
    }
    // Not before the host is on screen at its real size: no decode at a passing size.
    if (!isVisible())
        return;
    const int bucket = pictureBucket();
    const QString key = PictureCache::key(path, bucket);
    if (key == m_pictureKey)
        return;
    // Stored before the request, so that an answer delivered at once would match and a repeated
    // call for the same key does not ask twice. If a null image arrives, the key stays and the
    // same picture is not asked for again until the path or bucket changes.
    m_pictureKey = key;
    PictureCache::shared().request(path, bucket, this, [this, key](const QImage& image) {
        if (key != m_pictureKey)
            return; // a newer request replaced this one
        m_picture = image;
        requestRender();
        update();
        Q_EMIT pictureChanged();
    });
}

// Paints the background and then the picture over it. The content, border and top layer are child
// widgets, which Qt paints after their parent.
void WidgetHost::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const Theme& theme = m_store.theme().theme();
    WidgetBackground background{theme,
                                m_appearance.material,
                                m_appearance.tintHex,
                                m_appearance.tintOpacity,
                                m_appearance.gradientA,
                                m_appearance.gradientB};
    background.paint(painter, area, m_dark);

    if (!m_picture.isNull()) {
        // Asks again when the screen's pixel ratio changed since the last request.
        requestRender();
        const QImage rendered = m_renderer->result();
        const ImageBackground image{m_appearance.bgImage, m_appearance.bgBlur, m_appearance.bgDim,
                                    m_appearance.cornerRadius};
        image.paint(painter, area, rendered);
    }
}

bool WidgetHost::event(QEvent* event)
{
    // The keyboard came to this widget's window, or left it.
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
        // An invalid colour stands for no ring, and applyAppearance relies on that to tell whether
        // one is showing.
        m_border->setFocusRing(isActiveWindow() ? m_accent : QColor());
        break;
    default:
        break;
    }
    // The base class still has to see these events; the switch above just adds to its handling.
    return QWidget::event(event);
}

void WidgetHost::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void WidgetHost::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void WidgetHost::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new WidgetContextMenu(m_model, m_store, this);
    // popup returns at once, so the menu lives on the heap and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    // Accepting stops the event from passing on to the parent widget.
    event->accept();
}

void WidgetHost::showEvent(QShowEvent* event)
{
    // Above the panel's own edit-mode regions, so the overlay's buttons take their clicks.
    raise();
    QWidget::showEvent(event);
    // isVisible holds from here on, so the picture held back by refreshPicture is now requested at
    // the real size.
    refreshPicture();
}
