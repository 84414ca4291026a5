/*
 * Paints a zone's title row and places its three buttons and drag area. The setters store a value
 * and ask for a repaint when it differs, or hand the state on to a button or the drag area. Clicks
 * leave as signals, so the owner decides what they do and then reports the new state back through
 * the setters. A resize places the buttons first, and the drag area gets what is left; painting
 * reads that area's right edge as the limit for the text.
 */
#include "ZoneHeader.h"

#include "HeaderButton.h"
#include "WindowDragRegion.h"
#include "ZoneViewRules.h"
#include "symbols/FontDesign.h"
#include "symbols/SymbolFont.h"

#include <QPainter>

#include <limits>

namespace {
constexpr double padding = 12;
constexpr double gap = 8;
constexpr double buttonWidth = 20;

// Works on its own copy of the font, so the widget's font stays as it was. The size comes in as
// pixels and is converted, because the font is set in points.
QFont sized(QFont font, double pixels, QFont::Weight weight)
{
    font.setPointSizeF(FontDesign::pointSizeFor(pixels));
    font.setWeight(weight);
    return font;
}
} // namespace

ZoneHeader::ZoneHeader(const WidgetModelPtr& model, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(model)
{
    setFixedHeight(height);
    m_drag = new DragRegionView(this);
    m_filter = new HeaderButton(u"magnifyingglass"_qs, this);
    m_options = new HeaderButton(u"ellipsis"_qs, this);
    m_options->setAccessibleName(u"Zone options"_qs);
    m_options->setToolTip(u"Zone options"_qs);
    m_rollUp = new HeaderButton(u"chevron.up"_qs, this);
    connect(m_filter, &QAbstractButton::clicked, this, &ZoneHeader::filterClicked);
    connect(m_rollUp, &QAbstractButton::clicked, this, &ZoneHeader::rollUpClicked);
    // Reports the button's lower left corner in screen coordinates, so a menu opened there hangs
    // below the button.
    connect(m_options, &QAbstractButton::clicked, this, [this] {
        Q_EMIT optionsClicked(m_options->mapToGlobal(QPoint(0, m_options->height())));
    });
    // Comes last because it writes to m_drag, which must exist by then.
    applyDragRegion();
}

double ZoneHeader::dragThreshold(bool locked)
{
    // The largest double stands for never, so a locked zone uses the same region with another
    // number and keeps its double click.
    return locked ? std::numeric_limits<double>::max() : 2.0;
}

void ZoneHeader::applyDragRegion()
{
    // The region is built anew at each call, since the threshold is a plain number in it and does
    // not follow m_locked.
    WindowDragRegion region;
    region.model = m_model;
    region.mode = WindowTracker::Mode::move;
    region.threshold = dragThreshold(m_locked);
    region.onClick = [this](int count) {
        if (count == 2)
            Q_EMIT titleDoubleClicked();
    };
    region.apply(*m_drag);
    // A locked zone does not move: no grabbing hand over its title.
    m_drag->setCursor(m_locked ? Qt::ArrowCursor : Qt::OpenHandCursor);
}

void ZoneHeader::setMode(const QString& mode)
{
    const QString symbol = ZoneViewRules::modeSymbol(mode);
    // Compares symbols, not modes, so two modes that share a symbol cause no repaint.
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void ZoneHeader::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

void ZoneHeader::setCount(qsizetype count)
{
    if (count == m_count)
        return;
    m_count = count;
    update();
}

void ZoneHeader::setAccent(const QColor& accent)
{
    if (accent == m_accent)
        return;
    m_accent = accent;
    update();
}

void ZoneHeader::setSearching(bool searching)
{
    m_filter->setSymbol(searching ? u"xmark.circle.fill"_qs : u"magnifyingglass"_qs);
}

void ZoneHeader::setCollapsed(bool collapsed)
{
    m_rollUp->setSymbol(collapsed ? u"chevron.down"_qs : u"chevron.up"_qs);
}

void ZoneHeader::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    applyDragRegion();
}

void ZoneHeader::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void ZoneHeader::layoutChildren()
{
    // x walks left from the right padding. At width 200 the buttons start at 168, 140 and 112, and
    // the title area gets the 104 points that remain.
    double x = width() - padding;
    for (HeaderButton* button : {m_rollUp, m_options, m_filter}) {
        x -= buttonWidth;
        button->setGeometry(QRectF(x, (height - 22) / 2.0, buttonWidth, 22).toRect());
        x -= gap;
    }
    // The title area takes the rest of the row, its padding included, so the whole left part
    // of the header moves the zone.
    m_drag->setGeometry(0, 0, int(std::max(0.0, x)), height);
}

void ZoneHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = m_accent.isValid() ? m_accent : palette().color(QPalette::Highlight);
    // QRect::right() is the last column inside, so a title area 104 wide gives 103.
    const double right = m_drag->geometry().right();
    double x = padding;
    const QRectF row(0, 0, width(), height);

    const double symbolWidth = 13;
    SymbolFont::draw(painter, QRectF(x, 0, symbolWidth, height), m_symbol, accent, 12);
    x += symbolWidth + 6;

    const QFont countFont = [this] {
        QFont f = sized(font(), 10, QFont::Bold);
        const QString rounded = FontDesign::roundedFamily();
        if (!rounded.isEmpty())
            f.setFamily(rounded);
        return f;
    }();
    const QString countText = QString::number(m_count);
    const QFontMetricsF countMetrics(countFont);
    const double capsuleW = countMetrics.horizontalAdvance(countText) + 12;
    const double capsuleH = countMetrics.height() + 2;

    const QFont titleFont = sized(font(), 13, QFont::DemiBold);
    const QFontMetricsF titleMetrics(titleFont);
    // The count capsule is measured before the title and its width set aside, so a long title is
    // shortened and the count stays whole. With no room left the width is 0, not negative.
    const double titleRoom = std::max(0.0, right - x - 6 - capsuleW);
    const QString title = titleMetrics.elidedText(m_title, Qt::ElideRight, titleRoom);
    const double titleW = titleMetrics.horizontalAdvance(title);
    painter.setFont(titleFont);
    painter.setPen(palette().color(QPalette::WindowText));
    // The extra point leaves slack for rounding in the measured width.
    painter.drawText(QRectF(x, 0, titleW + 1, height), Qt::AlignLeft | Qt::AlignVCenter, title);
    x += titleW + 6;

    const QRectF capsule(x, row.center().y() - capsuleH / 2, capsuleW, capsuleH);
    QColor fill = accent;
    fill.setAlphaF(0.2f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(capsule, capsuleH / 2, capsuleH / 2);
    painter.setFont(countFont);
    painter.setPen(accent);
    painter.drawText(capsule, Qt::AlignCenter, countText);
}

AccessibleNode ZoneHeader::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = m_title;
    node.children.append(AccessibleNode::text(m_title));
    // The bare number is the node's name; the description says what is counted.
    AccessibleNode count = AccessibleNode::text(QString::number(m_count));
    count.description = tr("Files");
    node.children.append(count);
    return node;
}
