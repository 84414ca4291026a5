/*
 * Paints a round corner handle and covers it with a child region set up for resize drags on the
 * given model. The grip itself only draws: its region spans the whole square, so the padding
 * around the circle belongs to the drag area too. The accent and opacity are kept as state and
 * read at the next paint, and the subtle form takes its colours from the palette instead of the
 * accent.
 */
#include "ResizeGrip.h"

#include "DragRegionView.h"
#include "WindowDragRegion.h"
#include "symbols/SymbolFont.h"

#include <QPainter>

// Padding counts on both sides: 16 + 2 * 4 = 24 for the subtle grip, 22 + 2 * 4 = 30 for the
// other.
int ResizeGrip::sideFor(bool subtle) { return int((subtle ? 16 : 22) + 2 * padding); }

ResizeGrip::ResizeGrip(const WidgetModelPtr& model, bool subtle, QWidget* parent)
    : QWidget(parent), m_subtle(subtle)
{
    // Runs before m_region exists. Qt holds back the resize event of a widget that is not shown
    // yet, so resizeEvent still finds the region in place.
    setFixedSize(sideFor(subtle), sideFor(subtle));
    m_region = new DragRegionView(this);
    WindowDragRegion{model, WindowTracker::Mode::resize, 0, {}, {}}.apply(*m_region);
    m_region->setToolTip(tr("Drag to resize"));
    m_region->setGeometry(rect());
}

void ResizeGrip::setAccent(const QColor& accent)
{
    if (accent == m_accent)
        return;
    m_accent = accent;
    update();
}

void ResizeGrip::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void ResizeGrip::resizeEvent(QResizeEvent*) { m_region->setGeometry(rect()); }

void ResizeGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF circle = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    if (m_subtle) {
        const QColor text = palette().color(QPalette::WindowText);
        // Light text means a dark appearance, so the palette alone decides which circle fill is
        // used.
        const bool dark = text.lightness() > 128;
        painter.setPen(Qt::NoPen);
        painter.setBrush(dark ? QColor(60, 60, 66, 150) : QColor(250, 250, 252, 170));
        painter.drawEllipse(circle);
        QColor secondary = text;
        secondary.setAlphaF(0.6f);
        SymbolFont::draw(painter, circle, QStringLiteral("arrow.down.right"), secondary, 11);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_accent);
        painter.drawEllipse(circle);
        // White on the accent; dark on an accent too light to carry white (a white accent).
        const QColor symbol = m_accent.lightnessF() > 0.85 ? QColor(0, 0, 0, 200) : Qt::white;
        SymbolFont::draw(painter, circle, QStringLiteral("arrow.up.left.and.arrow.down.right"),
                         symbol, 14);
    }
}
