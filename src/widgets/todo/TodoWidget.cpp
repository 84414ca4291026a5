#include "TodoWidget.h"

#include "KeyboardDemand.h"
#include "TodoListView.h"
#include "chrome/WidgetTitle.h"
#include "textkinds/ContentLook.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
const QString itemsKey = QStringLiteral("items");
const QString titleKey = QStringLiteral("title");
// Shared by layoutChildren() and paintEvent(): the field starts at 8 + 15 + 6 = 29, just right of
// the painted plus symbol.
constexpr double addPadX = 8;
constexpr double addPadY = 6;
constexpr double addSymbol = 15;
constexpr double addGap = 6;
constexpr double spacing = 6;
} // namespace

TodoWidget::TodoWidget(WidgetModelPtr model, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model))
{
    m_title = new WidgetTitle(QString(), std::nullopt, this);
    m_list = new TodoListView(this);
    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setFont(ContentLook::font(this, 13));
    m_field->setPlaceholderText(tr("Add a task"));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette p = m_field->palette();
    // A transparent base lets the rounded row painted in paintEvent() show through the field.
    p.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(p);
    // Any click on the list asks for the keyboard; typing goes to the add field.
    KeyboardDemand::declare(this, true);
    // With the field as focus proxy of both widgets, clicking a task still leaves the typing in
    // the add field.
    setFocusProxy(m_field);
    m_list->setFocusProxy(m_field);
    m_list->setFocusPolicy(Qt::ClickFocus);

    connect(m_field, &QLineEdit::returnPressed, this, &TodoWidget::submit);
    connect(m_list, &TodoListView::toggleRequested, this,
            [this](qsizetype i) { write(TodoItems::toggled(m_model->list(itemsKey), i)); });
    connect(m_list, &TodoListView::deleteRequested, this,
            [this](qsizetype i) { write(TodoItems::removed(m_model->list(itemsKey), i)); });
    connect(m_model.get(), &WidgetModel::configChanged, this, &TodoWidget::reload);
    // The panel offers every key to the model first, so the tasks answer wherever focus sits.
    m_model->installKeyHandler(this, [this](QEvent* event) {
        return event->type() == QEvent::KeyPress && typeKey(static_cast<QKeyEvent*>(event));
    });
    // Comes last because reload() uses the title, the list and the field.
    reload();
}

TodoWidget::~TodoWidget()
{
    // The handler captures `this` while the model is shared and may outlive the widget, so it has
    // to be taken out here.
    m_model->removeKeyHandler(this);
}

// Returning false leaves the key to others, such as the add field. Space, Delete and Escape are
// therefore taken only while a task is current; otherwise they would be lost to someone typing.
// Shift is not among the modifiers that turn a key away.
bool TodoWidget::typeKey(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const qsizetype current = m_list->current();
    switch (event->key()) {
    case Qt::Key_Down:
        if (m_items.isEmpty())
            return false;
        // From no current task, Down starts at the first and Up at the last. The step past the end
        // is left to setCurrent(), which clamps it to the last task.
        m_list->setCurrent(current < 0 ? 0 : current + 1);
        return true;
    case Qt::Key_Up:
        if (m_items.isEmpty())
            return false;
        m_list->setCurrent(current < 0 ? m_items.size() - 1 : std::max<qsizetype>(0, current - 1));
        return true;
    case Qt::Key_Space:
        if (current < 0)
            return false; // a space in the add field
        write(TodoItems::toggled(m_model->list(itemsKey), current));
        return true;
    case Qt::Key_Delete:
        if (current < 0)
            return false;
        write(TodoItems::removed(m_model->list(itemsKey), current));
        return true;
    case Qt::Key_Escape:
        if (current < 0)
            return false; // nothing held: the panel hands the keyboard back
        m_list->setCurrent(-1);
        return true;
    default:
        return false;
    }
}

AccessibleNode TodoWidget::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = m_title->text();
    node.children.append(AccessibleNode::text(countText()));
    if (showsClearDone()) {
        auto* self = const_cast<TodoWidget*>(this);
        node.children.append(AccessibleNode::button(
            tr("Clear done"),
            [self] { self->write(TodoItems::clearedDone(self->m_model->list(itemsKey))); },
            clearDoneRect()));
    }
    return node;
}

void TodoWidget::reload()
{
    m_items = TodoItems::readAll(m_model->list(itemsKey));
    // A stored empty title is kept: it shows an empty title.
    m_title->setText(m_model->text(titleKey, QStringLiteral("To-Do")));
    m_list->setItems(m_items);
    // Needs the new m_items, since the count text and the presence of "Clear done" decide how wide
    // the title may be.
    layoutChildren(); // the counts' width follows the list
    update();
}

void TodoWidget::write(const QStringList& elements)
{
    m_model->setList(itemsKey, elements);
}

void TodoWidget::submit()
{
    // A blank draft gives nullopt, and the field then keeps its content.
    const auto next = TodoItems::added(m_model->list(itemsKey), m_field->text());
    if (!next)
        return;
    write(*next);
    m_field->clear();
    // Has to follow write(), because the end is worked out from the items the list view holds at
    // this moment.
    m_list->scrollToEnd();
}

QString TodoWidget::countText() const
{
    return QString::number(TodoItems::openCount(m_items)) + tr(" left");
}

bool TodoWidget::showsClearDone() const
{
    return TodoItems::anyDone(m_items);
}

QFont TodoWidget::countFont() const
{
    return ContentLook::font(this, 10, QFont::DemiBold);
}

// The higher of title and counts, so neither is cut off and both centre on the same line.
double TodoWidget::headerHeight() const
{
    return std::max<double>(m_title->sizeHint().height(), QFontMetricsF(countFont()).height());
}

QRectF TodoWidget::clearDoneRect() const
{
    if (!showsClearDone())
        return {};
    const QFontMetricsF metrics(countFont());
    const double w = std::ceil(metrics.horizontalAdvance(tr("Clear done")));
    return QRectF(width() - w, 0, w, headerHeight());
}

QRectF TodoWidget::addRowRect() const
{
    // A font 16 pixels high gives 16 + 4 + 12 = 32. layoutChildren() takes the padding off again,
    // which leaves the field 20, its text height plus 4.
    const double h = std::ceil(QFontMetricsF(m_field->font()).height()) + 4 + 2 * addPadY;
    return QRectF(0, height() - h, width(), h);
}

void TodoWidget::layoutChildren()
{
    const double header = headerHeight();
    const QRectF add = addRowRect();
    // The title gives way to the counts on its right.
    QFontMetricsF metrics(countFont());
    double right = metrics.horizontalAdvance(countText()) + 8;
    if (showsClearDone())
        right += clearDoneRect().width() + 8;
    // In a width of 200 with a count of 40 and "Clear done" of 60, the two take 48 + 68 and the
    // title gets 84. The max() keeps the width from going negative in a narrow widget.
    m_title->setGeometry(0, 0, std::max(0, int(width() - right)), int(header));
    const double listTop = header + spacing;
    // The list fills what is left between header and add row, and its height stops at 0 when the
    // widget is too low for both.
    m_list->setGeometry(0, int(listTop), width(), std::max(0, int(add.top() - spacing - listTop)));
    const double fieldLeft = addPadX + addSymbol + addGap;
    m_field->setGeometry(QRectF(fieldLeft, add.top() + addPadY, add.width() - fieldLeft - addPadX,
                                add.height() - 2 * addPadY)
                             .toRect());
}

void TodoWidget::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void TodoWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // The field got its own font in the constructor, so it has to be set anew. The header and
        // the add row are measured from fonts, which is why the layout follows.
        m_field->setFont(ContentLook::font(this, 13));
        layoutChildren();
    }
    QWidget::changeEvent(event);
}

void TodoWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double header = headerHeight();
    painter.setFont(countFont());
    const QFontMetricsF metrics(countFont());
    // The header is painted from the right edge inwards: "Clear done" first if shown, then the
    // count 8 pixels to its left.
    double right = width();
    if (showsClearDone()) {
        const QRectF clear = clearDoneRect();
        painter.setPen(ContentLook::accent(this));
        painter.drawText(clear, Qt::AlignRight | Qt::AlignVCenter, tr("Clear done"));
        right = clear.left() - 8;
    }
    const QString count = countText();
    const double w = metrics.horizontalAdvance(count);
    painter.setPen(ContentLook::secondary(this));
    // The extra pixel of width leaves room for rounding of the measured advance.
    painter.drawText(QRectF(right - w - 1, 0, w + 1, header), Qt::AlignRight | Qt::AlignVCenter,
                     count);

    const QRectF add = addRowRect();
    QPainterPath row;
    row.addRoundedRect(add, addRowRadius, addRowRadius);
    painter.fillPath(row, ContentLook::faint(this, 0.06));
    ContentLook::symbol(
        painter,
        QRectF(add.left() + addPadX, add.center().y() - addSymbol / 2, addSymbol, addSymbol),
        QStringLiteral("plus.circle.fill"), ContentLook::accent(this), addSymbol);
}

void TodoWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton &&
        clearDoneRect().adjusted(-4, -4, 4, 4).contains(event->position())) {
        write(TodoItems::clearedDone(m_model->list(itemsKey)));
        return;
    }
    m_field->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}
