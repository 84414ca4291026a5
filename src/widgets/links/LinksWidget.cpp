/*
 * Shows the links as a scrolling grid and activates the one clicked. `reload` copies the model's
 * list into `m_entries` at construction and after each configuration change. Painting, hit testing
 * and the accessible description share one geometry, made of `gridTop`, `grid` and `m_offset`, so
 * a cell is hit where it is drawn. An activation works out its `LinkAction` at that moment and
 * hands it to `m_performer`, which is `perform` unless replaced.
 */
#include "LinksWidget.h"

#include "AutomationQueue.h"
#include "Colour.h"
#include "FileActions.h"
#include "chrome/WidgetTitle.h"
#include "filemanager/ApplicationLaunch.h"
#include "textkinds/ContentLook.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {
const QString linksKey = QStringLiteral("links");
constexpr double titleGap = 8;
constexpr double gap = 6;
} // namespace

// The title must exist before `reload` runs, since that sets its text and measures it.
LinksWidget::LinksWidget(WidgetModelPtr model, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)),
      m_performer(&LinksWidget::perform)
{
    m_title = new WidgetTitle(QString(), QStringLiteral("link"), this);
    connect(m_model.get(), &WidgetModel::configChanged, this, &LinksWidget::reload);
    reload();
}

void LinksWidget::perform(const LinkAction& action)
{
    switch (action.kind) {
    case LinkAction::Kind::open:
        QDesktopServices::openUrl(action.url);
        break;
    case LinkAction::Kind::launch:
        if (!ApplicationLaunch::launchDesktopFile(action.url.toLocalFile()))
            QApplication::beep();
        break;
    case LinkAction::Kind::reveal:
        FileActions::showInFileManager({action.url}, AutomationQueue::shared());
        break;
    case LinkAction::Kind::invalid:
        QApplication::beep();
        break;
    }
}

// Works the action out anew, which for a local file means looking at the disk. `index` must be a
// valid entry.
QString LinksWidget::toolTip(qsizetype index) const
{
    const QString& target = m_entries.at(index).target;
    const QString why = LinkAction::of(target).why;
    return why.isEmpty() ? target : target + QLatin1Char('\n') + why;
}

QString LinksWidget::tileLetter(const QString& name)
{
    if (name.isEmpty())
        return {};
    // A character outside the basic plane is two code units: keep both.
    const int length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

AccessibleNode LinksWidget::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = m_model->text(QStringLiteral("title"));
    auto* self = const_cast<LinksWidget*>(this);
    const QRectF shown(0, gridTop(), width(), height() - gridTop());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        AccessibleNode link;
        link.role = QAccessible::Link;
        link.name = m_entries.at(i).name;
        link.description = toolTip(i);
        // Clipped to the area below the title: a cell scrolled out of view stays in the list with
        // an empty rectangle.
        link.rect = cellRect(i).intersected(shown);
        link.press = [self, i] {
            // The node may outlive the list it was built from, so the index is checked again and
            // the press acts on whichever entry holds that position now.
            if (self->m_performer && i < self->m_entries.size())
                self->m_performer(LinkAction::of(self->m_entries.at(i).target));
        };
        node.children.append(link);
    }
    return node;
}

// The title comes before the offset because its visibility decides `gridTop`, and with it how far
// the grid can scroll.
void LinksWidget::reload()
{
    m_entries.clear();
    for (const QString& element : m_model->list(linksKey))
        m_entries.append(LinkEntry::of(element));
    const QString title = m_model->text(QStringLiteral("title"));
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    layoutTitle();
    // A shorter list may leave the old offset beyond the end. `setOffset` returns early when
    // nothing moves, hence the separate `update`.
    setOffset(m_offset);
    update();
}

void LinksWidget::layoutTitle()
{
    m_title->setGeometry(0, 0, width(), m_title->sizeHint().height());
}

double LinksWidget::gridTop() const
{
    // `isVisibleTo` asks whether the title would show along with this view, so the answer is right
    // even before the view is on screen.
    return m_title->isVisibleTo(this) ? m_title->sizeHint().height() + titleGap : 0;
}

AdaptiveGrid LinksWidget::grid() const
{
    AdaptiveGrid g;
    g.width = width();
    g.minimum = minimumColumn;
    g.columnGap = gap;
    g.rowGap = gap;
    g.rowHeight = tileSize + 2 * cellPadding;
    return g;
}

QRectF LinksWidget::cellRect(qsizetype index) const
{
    return grid().cell(index, m_offset).translated(0, gridTop());
}

qsizetype LinksWidget::indexAt(QPointF point) const
{
    // Scrolled rows continue, undrawn, beneath the title; without this test a click on the title
    // could hit one of them.
    if (point.y() < gridTop())
        return -1;
    return grid().indexAt(point - QPointF(0, gridTop()), m_entries.size(), m_offset);
}

// Limits the offset to what the content overhangs: 146 of content in 100 of room allows 0 to 46,
// so 60 becomes 46. Content that fits allows only 0.
void LinksWidget::setOffset(double offset)
{
    const double room = height() - gridTop();
    const double most = std::max(0.0, grid().contentHeight(m_entries.size()) - room);
    offset = std::clamp(offset, 0.0, most);
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

void LinksWidget::paintEvent(QPaintEvent*)
{
    QPainter target(this);
    target.setRenderHint(QPainter::Antialiasing);
    const double top = gridTop();
    const QRectF area(0, top, width(), height() - top);
    target.setClipRect(area);
    const QFont letterFont = ContentLook::font(this, 11, QFont::Black);
    const QFont nameFont = ContentLook::font(this, 12, QFont::Medium);
    const QFontMetricsF nameMetrics(nameFont);
    const QColor fill = ContentLook::faint(this, 0.06);
    const QColor pressed = ContentLook::faint(this, 0.14);
    const QColor text = ContentLook::primary(this);
    // Draws with the painter passed in rather than `target`, because `paintFaded` calls it.
    const auto drawCells = [&](QPainter& painter) {
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const QRectF cell = cellRect(i);
            if (cell.bottom() < top)
                continue;
            // Stopping here relies on cells running down the view in index order.
            if (cell.top() > height())
                break;
            QPainterPath background;
            background.addRoundedRect(cell, 9, 9);
            painter.fillPath(background, i == m_pressed ? pressed : fill);
            const LinkEntry& entry = m_entries.at(i);
            const QRectF tile(cell.left() + cellPadding, cell.top() + cellPadding, tileSize,
                              tileSize);
            QPainterPath tileShape;
            tileShape.addRoundedRect(tile, 6, 6);
            const Rgb c = parseColour(nameColourHex(entry.name));
            painter.fillPath(tileShape, QColor::fromRgbF(float(c.r), float(c.g), float(c.b)));
            painter.setFont(letterFont);
            painter.setPen(Qt::white);
            painter.drawText(tile, Qt::AlignCenter, tileLetter(entry.name));
            const double nameLeft = tile.right() + gap;
            // In a cell from 0 to 110 the tile spans 6 to 26, so the name runs from 32 to 104 and
            // is elided to 72.
            const QRectF nameArea(nameLeft, cell.top(), cell.right() - cellPadding - nameLeft,
                                  cell.height());
            painter.setFont(nameFont);
            painter.setPen(text);
            painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             nameMetrics.elidedText(entry.name, Qt::ElideRight, nameArea.width()));
        }
    };
    const double most = grid().contentHeight(m_entries.size()) - area.height();
    // The half-pixel margin keeps a rounding remainder from fading the bottom edge at the end of
    // the list. When the content fits, `most` is at or below zero and neither edge fades.
    ContentLook::paintFaded(this, target, area, m_offset > 0, m_offset < most - 0.5, drawCells);
}

void LinksWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = indexAt(event->position());
    update();
    // A press between cells is left unaccepted, so it can pass on to the parent widget.
    event->setAccepted(m_pressed >= 0);
}

void LinksWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Clears the pressed cell before any early return, so the highlight goes even when the release
    // lands elsewhere and cancels the click.
    const qsizetype pressed = std::exchange(m_pressed, -1);
    update();
    // A button: the press and the release on the same cell.
    if (event->button() != Qt::LeftButton || pressed < 0 || indexAt(event->position()) != pressed)
        return;
    if (m_performer)
        m_performer(LinkAction::of(m_entries.at(pressed).target));
}

void LinksWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint pixels = event->pixelDelta();
    // Pixel deltas are used as they come; otherwise a wheel step of 120 moves 40 pixels. Turning
    // up gives a positive delta, which lowers the offset.
    const double delta = !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 120.0 * 40;
    const double before = m_offset;
    setOffset(m_offset - delta);
    // At either end the offset stays put and the event is left to the parent, which may scroll
    // instead.
    event->setAccepted(m_offset != before);
}

void LinksWidget::resizeEvent(QResizeEvent*)
{
    layoutTitle();
    // A new width can change the number of columns, and a new height the room, so the offset is
    // limited again.
    setOffset(m_offset);
}

bool LinksWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const qsizetype index = indexAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), toolTip(index), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
