/*
 * Lays a painted surface with a drag region, three buttons and a resize grip over a widget. The
 * constructor wires the buttons to the overlay's signals and the drag region to setDragging, which
 * changes the strength of the wash. Positions are set in resizeEvent, while the wash, border and
 * centre card are worked out afresh in each paintEvent from the model, the accent and the radius.
 */
#include "EditOverlay.h"

#include "Catalogue.h"
#include "ChromeButton.h"
#include "DragRegionView.h"
#include "ResizeGrip.h"
#include "WindowDragRegion.h"
#include "symbols/FontDesign.h"
#include "symbols/SymbolFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int overlayPadding = 6;
constexpr int buttonSpacing = 6;
} // namespace

EditOverlay::EditOverlay(const WidgetModelPtr& model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    // Created before the buttons and the grip, because later siblings stack on top. Otherwise this
    // region, which covers the whole overlay, would take their clicks.
    m_region = new DragRegionView(this);
    WindowDragRegion{model, WindowTracker::Mode::move, 0,
                     [this](bool active) { setDragging(active); }, {}}
        .apply(*m_region);
    m_configure = new ChromeButton(QStringLiteral("slider.horizontal.3"), tr("Configure widget"), this);
    m_duplicate = new ChromeButton(QStringLiteral("plus.square.on.square"), tr("Duplicate widget"), this);
    m_remove = new ChromeButton(QStringLiteral("xmark"), tr("Remove widget"), this);
    connect(m_configure, &ChromeButton::clicked, this, &EditOverlay::configureClicked);
    connect(m_duplicate, &ChromeButton::clicked, this, &EditOverlay::duplicateClicked);
    connect(m_remove, &ChromeButton::clicked, this, &EditOverlay::removeClicked);
    m_grip = new ResizeGrip(model, false, this);
    // The title is read from the model while painting, so a repaint is enough to show a change.
    connect(model.get(), &WidgetModel::configChanged, this, [this] { update(); });
}

QString EditOverlay::sizeText(const QSize& size)
{
    return QString::number(size.width()) + QStringLiteral(" × ") + QString::number(size.height());
}

void EditOverlay::setRadius(double radius)
{
    m_radius = radius;
    update();
}

void EditOverlay::setAccent(const QColor& accent)
{
    m_accent = accent;
    m_grip->setAccent(accent);
    update();
}

void EditOverlay::setDragging(bool dragging)
{
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    update();
}

void EditOverlay::resizeEvent(QResizeEvent*)
{
    m_region->setGeometry(rect());
    const int side = m_configure->width();
    // Three 26-wide buttons with two gaps of 6 take 90. In an overlay 200 wide they start at x =
    // 55, 87 and 119.
    const int rowWidth = 3 * side + 2 * buttonSpacing;
    int x = (width() - rowWidth) / 2;
    for (ChromeButton* button : {m_configure, m_duplicate, m_remove}) {
        button->move(x, overlayPadding);
        x += side + buttonSpacing;
    }
    m_grip->move(width() - m_grip->width() - overlayPadding,
                 height() - m_grip->height() - overlayPadding);
    // On a small widget the grip can overlap the buttons, and raising it keeps it on top.
    m_grip->raise();
}

void EditOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(area, m_radius, m_radius);
    QColor wash = m_accent;
    wash.setAlphaF(float(fillOpacity()));
    painter.fillPath(shape, wash);

    // The dashed border lies inside the edge: a 2-point pen centred 1 point in.
    QPen dashes(m_accent, 2);
    // With a pen 2 wide this gives dashes of 7 and gaps of 5, so the divisor must follow the pen
    // width.
    dashes.setDashPattern({7.0 / 2, 5.0 / 2}); // in pen widths
    painter.setPen(dashes);
    painter.setBrush(Qt::NoBrush);
    const QRectF inner = area.adjusted(1, 1, -1, -1);
    // The border is 1 inside the edge, so its radius is 1 less to keep the curves parallel. The
    // maximum stops a radius below 1 from going negative.
    painter.drawRoundedRect(inner, std::max(0.0, m_radius - 1), std::max(0.0, m_radius - 1));

    // The card in the middle: symbol, title, size.
    const QColor text = palette().color(QPalette::WindowText);
    QColor secondary = text;
    secondary.setAlphaF(0.6f);
    QFont titleFont = font(); // the host's, in the theme's design
    titleFont.setPixelSize(12);
    titleFont.setWeight(QFont::DemiBold);
    const QFont sizeFont = FontDesign::font(FontStyle::mono, 10);
    const QString title = m_model->title();
    const QString size = sizeText(QSize(width(), height()));
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF sizeMetrics(sizeFont);
    // An overlay 200 wide leaves 168 for text: 6 of padding on each side of the card and 10 on
    // each side within it. The lower limit of 20 keeps the width positive on very narrow overlays.
    const double maxText = std::max(20.0, area.width() - 2 * overlayPadding - 20);
    const QString shownTitle = titleMetrics.elidedText(title, Qt::ElideRight, maxText);
    const double symbolHeight = 18;
    // Measured from the shortened title, so the card fits what is shown. The size text is not
    // shortened, so the cap is what holds the card to the available width.
    const double cardWidth =
        std::min(maxText, std::max(titleMetrics.horizontalAdvance(shownTitle),
                                   sizeMetrics.horizontalAdvance(size)))
        + 20;
    // The 12 is a margin of 6 above and below. The other terms match the steps of y below, so
    // change both together or the text leaves the centre of the card.
    const double cardHeight = symbolHeight + 2 + titleMetrics.height() + 1 + sizeMetrics.height() + 12;
    QRectF card(0, 0, cardWidth, cardHeight);
    card.moveCenter(area.center());
    const bool dark = text.lightness() > 128;
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor(40, 40, 46, 200) : QColor(250, 250, 252, 215));
    painter.drawRoundedRect(card, 10, 10);

    double y = card.top() + 6;
    SymbolFont::draw(painter, QRectF(card.left(), y, card.width(), symbolHeight),
                     Catalogue::kindSymbol(m_model->kind()), text, 17);
    y += symbolHeight + 2;
    painter.setFont(titleFont);
    painter.setPen(text);
    painter.drawText(QRectF(card.left() + 10, y, card.width() - 20, titleMetrics.height()),
                     Qt::AlignCenter, shownTitle);
    y += titleMetrics.height() + 1;
    painter.setFont(sizeFont);
    painter.setPen(secondary);
    painter.drawText(QRectF(card.left() + 10, y, card.width() - 20, sizeMetrics.height()),
                     Qt::AlignCenter, size);
}
