/*
 * Shows a move capsule and a resize grip that fade in and out on request. setShown starts the
 * animation, whose values pass through setOpacity to the grip and to the capsule painted here; the
 * widget is hidden only once a fade-out has ended. Each resize places both children and rebuilds
 * the mask from their rectangles.
 */
#include "HoverHandles.h"

#include "DragRegionView.h"
#include "ResizeGrip.h"
#include "WindowDragRegion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int fadeMilliseconds = 160;
constexpr int outerPadding = 2;
} // namespace

bool HoverHandles::hasCapsule(WidgetKind kind) { return kind != WidgetKind::zone; }

HoverHandles::HoverHandles(const WidgetModelPtr& model, QWidget* parent) : QWidget(parent)
{
    if (hasCapsule(model->kind())) {
        m_capsule = new DragRegionView(this);
        WindowDragRegion{model, WindowTracker::Mode::move, 0, {}, {}}.apply(*m_capsule);
        m_capsule->setToolTip(tr("Drag to move"));
    }
    m_grip = new ResizeGrip(model, true, this);
    m_grip->setOpacity(0);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(fadeMilliseconds);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOpacity(value.toDouble()); });
    // A fade-in ends here too, so m_shown decides whether to hide.
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_shown)
            hide();
    });
    hide();
}

void HoverHandles::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // stop() emits no finished signal, so the hide above does not run early. Starting from the
    // current opacity avoids a jump when the direction flips midway: a fade-in stopped at 0.4 goes
    // from 0.4 back to 0.
    m_animation->stop();
    m_animation->setStartValue(m_opacity);
    m_animation->setEndValue(shown ? 1.0 : 0.0);
    if (shown) {
        show();
        raise();
    }
    m_animation->start();
}

void HoverHandles::setOpacity(double opacity)
{
    m_opacity = opacity;
    m_grip->setOpacity(opacity);
    update();
}

void HoverHandles::setAccent(const QColor& accent) { m_grip->setAccent(accent); }

QRect HoverHandles::capsuleArea() const
{
    // The capsule with 20 points of horizontal and 5 of vertical padding around it.
    const int w = int(capsuleWidth) + 40;
    const int h = int(capsuleHeight) + 10;
    // The 36 by 5 capsule grows to 76 by 15, so in a widget 300 wide the area starts at x 112, y
    // 2.
    return QRect((width() - w) / 2, outerPadding, w, h);
}

void HoverHandles::resizeEvent(QResizeEvent*)
{
    QRegion mask;
    // For a zone the mask is the grip's rectangle alone.
    if (m_capsule) {
        m_capsule->setGeometry(capsuleArea());
        mask += capsuleArea();
    }
    const int side = m_grip->width();
    m_grip->move(width() - side - outerPadding, height() - side - outerPadding);
    mask += m_grip->geometry();
    // Only the handles take the mouse; everything else reaches the content below.
    setMask(mask);
}

void HoverHandles::paintEvent(QPaintEvent*)
{
    if (!m_capsule)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.55f * 0.7f);
    QRectF capsule(0, 0, capsuleWidth, capsuleHeight);
    capsule.moveCenter(QRectF(capsuleArea()).center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(secondary);
    painter.drawRoundedRect(capsule, capsuleHeight / 2, capsuleHeight / 2);
}
