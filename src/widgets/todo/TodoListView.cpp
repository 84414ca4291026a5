/*
 * Lays out, paints and hit-tests a column of equally high rows, so a row's position is plain
 * arithmetic: index times pitch(), less the scroll offset. Painting, rowAt(), symbolRect() and
 * describe() share that formula and must change together. The view never edits its tasks; clicks
 * and the context menu emit signals with a row index, and the owner answers with a new list
 * through setItems(). The offset is kept between 0 and maxOffset(), which depends on the items,
 * the font and the height.
 */
#include "TodoListView.h"

#include "textkinds/ContentLook.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

TodoListView::TodoListView(QWidget* parent) : QWidget(parent), DescribedView(this)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QFont TodoListView::textFont() const
{
    return ContentLook::font(this, 13);
}

// The symbol plus 2 pixels sets the minimum, so a small font gives rows of 17 and a pitch of 22.
// Rounding the font height up keeps descenders inside the row.
double TodoListView::rowHeight() const
{
    return std::max(symbolSize + 2, std::ceil(QFontMetricsF(textFont()).height()));
}

double TodoListView::maxOffset() const
{
    // The last row has no gap below it: ten rows at a pitch of 22 take 215 pixels, so a view 100
    // high scrolls by up to 115.
    const double content = m_items.isEmpty() ? 0 : m_items.size() * pitch() - rowGap;
    return std::max(0.0, content - height());
}

void TodoListView::setScrollOffset(double offset)
{
    // maxOffset() is never below 0, which std::clamp needs for its bounds to be in order.
    offset = std::clamp(offset, 0.0, maxOffset());
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

void TodoListView::setItems(const QList<TodoItem>& items)
{
    if (items == m_items)
        return;
    m_items = items;
    // The clamp comes after the assignment because maxOffset() reads m_items. The current mark
    // keeps its position rather than its task: when a task is removed, the one that moves up into
    // its place becomes current. If the mark lay past the new end it goes to the last row, or to
    // -1 in an empty list.
    m_offset = std::clamp(m_offset, 0.0, maxOffset());
    if (m_current >= m_items.size())
        m_current = m_items.size() - 1;
    update();
}

void TodoListView::setCurrent(qsizetype index)
{
    index = m_items.isEmpty() || index < 0 ? -1 : std::min(index, m_items.size() - 1);
    if (index == m_current)
        return;
    m_current = index;
    // Scrolls just far enough to show the whole row. With a pitch of 22, rows of 17 and a view of
    // 100 at offset 0, row 6 spans 132 to 149 and moves the offset to 49.
    if (index >= 0) {
        const double top = index * pitch();
        if (top < m_offset)
            setScrollOffset(top);
        else if (top + rowHeight() > m_offset + height())
            setScrollOffset(top + rowHeight() - height());
    }
    update();
}

AccessibleNode TodoListView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::List;
    // The press action emits a signal, which a const method can't do through `this`.
    auto* self = const_cast<TodoListView*>(this);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        AccessibleNode task;
        task.role = QAccessible::CheckBox;
        task.name = m_items.at(i).text;
        task.checkable = true;
        task.checked = m_items.at(i).done;
        task.selectable = true;
        task.selected = i == m_current;
        const QRectF row(0, i * pitch() - m_offset, width(), rowHeight());
        // Clipped to the view, so a row scrolled out of sight reports an empty rectangle while
        // staying in the list of children.
        task.rect = row.intersected(QRectF(rect()));
        task.press = [self, i] { Q_EMIT self->toggleRequested(i); };
        node.children.append(task);
    }
    return node;
}

qsizetype TodoListView::rowAt(QPointF point) const
{
    if (point.y() < 0 || point.y() >= height())
        return -1;
    const double y = point.y() + m_offset;
    const auto index = qsizetype(std::floor(y / pitch()));
    // The gap below a row belongs to no row: with a pitch of 22 and rows of 17, y = 40 gives index
    // 1 but lies 18 pixels into it, so the result is -1.
    if (index < 0 || index >= m_items.size() || y - index * pitch() > rowHeight())
        return -1;
    return index;
}

QRectF TodoListView::symbolRect(qsizetype index) const
{
    const double top = index * pitch() - m_offset;
    return QRectF(0, top + (rowHeight() - symbolSize) / 2, symbolSize, symbolSize);
}

void TodoListView::paintEvent(QPaintEvent*)
{
    if (m_items.isEmpty())
        return;
    QPainter target(this);
    target.setRenderHint(QPainter::Antialiasing);
    const QColor primary = ContentLook::primary(this);
    const QColor secondary = ContentLook::secondary(this);
    const QColor accent = ContentLook::accent(this);
    QFont plain = textFont();
    QFont struck = plain;
    struck.setStrikeOut(true);
    const QFontMetricsF metrics(plain);
    const double textLeft = symbolSize + symbolGap;
    const double textWidth = std::max(0.0, width() - textLeft);
    // At offset 30 in a view of 100 with a pitch of 22, rows 1 to 5 are drawn, the partly visible
    // ones included.
    const auto first = qsizetype(std::floor(m_offset / pitch()));
    const auto last =
        std::min(m_items.size() - 1, qsizetype(std::floor((m_offset + height()) / pitch())));
    const auto drawRows = [&](QPainter& painter) {
        for (qsizetype i = std::max<qsizetype>(0, first); i <= last; ++i) {
            const TodoItem& item = m_items.at(i);
            if (i == m_current) {
                const QRectF row(-2, i * pitch() - m_offset - 1, width() + 4, rowHeight() + 2);
                painter.setPen(Qt::NoPen);
                QColor mark = accent;
                mark.setAlphaF(0.22);
                painter.setBrush(mark);
                painter.drawRoundedRect(row, 5, 5);
            }
            const QRectF symbol = symbolRect(i);
            ContentLook::symbol(painter, symbol.adjusted(-1, -1, 1, 1),
                                item.done ? QStringLiteral("checkmark.circle.fill")
                                          : QStringLiteral("circle"),
                                item.done ? accent : secondary, symbolSize);
            const QRectF text(textLeft, i * pitch() - m_offset, textWidth, rowHeight());
            painter.setFont(item.done ? struck : plain);
            painter.setPen(item.done ? secondary : primary);
            // One line each: a long task is cut with an ellipsis and shown whole in its tooltip.
            const QString line = QString(item.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             metrics.elidedText(line, Qt::ElideRight, textWidth));
        }
    };
    // The two flags say whether there is more content above and below the visible part.
    ContentLook::paintFaded(this, target, QRectF(rect()), m_offset > 0, m_offset < maxOffset(),
                            drawRows);
}

void TodoListView::mousePressEvent(QMouseEvent* event)
{
    const qsizetype row = rowAt(event->position());
    // The symbol is the button, with a little room around it.
    if (event->button() == Qt::LeftButton && row >= 0 &&
        event->position().x() <= symbolSize + symbolGap / 2) {
        Q_EMIT toggleRequested(row);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TodoListView::wheelEvent(QWheelEvent* event)
{
    const QPoint pixels = event->pixelDelta();
    // Touchpads report pixels, which are used as they are. A wheel notch is 120 units and moves
    // three rows, 66 pixels at a pitch of 22.
    const double delta =
        !pixels.isNull() ? pixels.y() : event->angleDelta().y() / 120.0 * 3 * pitch();
    const double before = m_offset;
    setScrollOffset(m_offset - delta);
    // At either end the wheel is left to what lies below.
    event->setAccepted(m_offset != before);
}

void TodoListView::contextMenuEvent(QContextMenuEvent* event)
{
    const qsizetype row = rowAt(event->pos());
    if (row < 0) {
        event->ignore(); // the widget's own menu
        return;
    }
    QMenu menu(this);
    QAction* remove = menu.addAction(tr("Delete"));
    // exec() returns null when the menu is dismissed, which doesn't match the action, so nothing
    // is emitted.
    if (menu.exec(event->globalPos()) == remove)
        Q_EMIT deleteRequested(row);
}

void TodoListView::resizeEvent(QResizeEvent* event)
{
    // A taller view lowers maxOffset(), and the old offset would leave blank space below the last
    // row.
    m_offset = std::clamp(m_offset, 0.0, maxOffset());
    QWidget::resizeEvent(event);
}

bool TodoListView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const qsizetype row = rowAt(help->pos());
        const double room = width() - symbolSize - symbolGap;
        // Only a task cut short needs its whole text shown.
        if (row >= 0 && QFontMetricsF(textFont()).horizontalAdvance(m_items.at(row).text) > room)
            QToolTip::showText(help->globalPos(), m_items.at(row).text.left(2000), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
