/*
 * Task rows are painted straight onto the view, while the title, access button and entry field are
 * child widgets. rowTop and rowHeight supply the geometry for painting, hit testing and the
 * accessible tree, so the three agree about where a task is. Typed titles and completed tasks go
 * to the service, whose signals lead back to refresh, which drops cached colours, corrects the
 * scroll offset and repaints. The list area depends on the title's geometry, so the title has to
 * be placed before anything is measured from it.
 */
#include "RemindersView.h"

#include "ReminderRows.h"
#include "RemindersService.h"
#include "chrome/WidgetTitle.h"
#include "script/PillButton.h"

#include "CalendarFolderDialog.h"
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Row heights in pixels: a plain row holds the title alone, a dated one adds the due line beneath
// it.
constexpr double plainRow = 24;
constexpr double datedRow = 36;
constexpr double fieldHeight = 26;
constexpr double circleSize = 16;
const QColor overdue(255, 69, 58);
} // namespace

RemindersView::RemindersView(WidgetModelPtr model, RemindersService& service, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_service(service)
{
    // The parameter was moved from in the initialiser list, so only m_model may be used from here
    // on.
    m_title = new WidgetTitle(m_model->title(), QStringLiteral("checklist.checked"), this);
    m_allow = new PillButton(tr("Allow Reminders Access"), PillButton::Look::prominent, this);
    m_allow->setObjectName(QStringLiteral("allowAccess"));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("newReminder"));
    m_field->setPlaceholderText(tr("New reminder"));
    m_field->setAccessibleName(tr("New reminder"));
    m_field->setFrame(false);
    QFont f = font();
    f.setPixelSize(12);
    m_field->setFont(f);
    QPalette p = m_field->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(p);
    m_field->setTextMargins(8, 0, 8, 0);
    // Looked up at each click, so a chooser set later with setFolderChooser replaces this one.
    m_chooseFolder = [this] {
        return CalendarFolderDialog::choose(this, tr("Choose Your Task Folder"),
                                            QDir::homePath());
    };

    connect(m_allow, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so a missing chooser counts as no folder
        // chosen.
        const QString root = m_chooseFolder ? m_chooseFolder() : QString();
        if (!root.isEmpty())
            m_service.requestAccess(root);
    });
    connect(m_field, &QLineEdit::returnPressed, this, &RemindersView::submit);
    connect(&m_service, &RemindersService::itemsChanged, this, &RemindersView::refresh);
    connect(&m_service, &RemindersService::authorizedChanged, this, &RemindersView::refresh);
    connect(m_model.get(), &WidgetModel::configChanged, this,
            [this] { m_title->setText(m_model->title()); });
    // Sets the first visibility of the button and field without waiting for a signal from the
    // service.
    refresh();
}

void RemindersView::showEvent(QShowEvent* event)
{
    // A widget can be shown many times; the flag lets only the first showing start the service.
    if (!m_started) {
        m_started = true;
        m_service.start();
    }
    QWidget::showEvent(event);
}

void RemindersView::submit()
{
    const QString title = ReminderRows::draftTitle(m_field->text());
    // A blank draft returns before the field is cleared, so its white space stays there and no
    // task is added.
    if (title.isEmpty())
        return;
    m_service.add(title);
    m_field->clear();
}

double RemindersView::listTop() const
{
    // QRect::bottom() is top + height - 1: a title 20 high at y 0 gives 19, so the list starts at
    // 27.
    return m_title->geometry().bottom() + 8;
}
double RemindersView::listBottom() const
{
    return height() - fieldHeight - 8;
}

double RemindersView::rowHeight(int index) const
{
    return m_service.items().at(index).due ? datedRow : plainRow;
}

// Adds up the heights of the rows above, since they differ. With listTop 27, m_scroll 10 and a
// dated then a plain row before it, row 2 starts at 27 - 10 + 36 + 24 = 77. The result may lie
// outside the list area.
double RemindersView::rowTop(int index) const
{
    double y = listTop() - m_scroll;
    for (int i = 0; i < index; ++i)
        y += rowHeight(i);
    return y;
}

QRectF RemindersView::circleRect(int index) const
{
    // Starting 4 below the row's top puts the centre at 12, level with the middle of the title
    // text.
    return {0, rowTop(index) + 4, circleSize, circleSize};
}

std::optional<int> RemindersView::circleAt(QPointF point) const
{
    // Scrolled rows still have positions beneath the title and the field; without these bounds a
    // click there could complete a task that is not visible.
    if (!m_service.authorized() || point.y() < listTop() || point.y() > listBottom())
        return std::nullopt;
    for (int i = 0; i < m_service.items().size(); ++i) {
        // The target grows by 4 on each side to 24 by 24, the full height of a plain row. On a
        // shared edge the upper row wins because it is tested first.
        if (circleRect(i).adjusted(-4, -4, 4, 4).contains(point))
            return i;
    }
    return std::nullopt;
}

void RemindersView::resizeEvent(QResizeEvent* event)
{
    const QSize title = m_title->sizeHint();
    // Must come before the button is placed, because listTop() reads this geometry.
    m_title->setGeometry(0, 0, width(), title.height());
    const QSize allow = m_allow->sizeHint();
    m_allow->setGeometry(0, int(listTop()), allow.width(), allow.height());
    m_field->setGeometry(0, int(height() - fieldHeight), width(), int(fieldHeight));
    QWidget::resizeEvent(event);
}

void RemindersView::refresh()
{
    // Forces each folder's colour to be looked up again at the next paint.
    m_colours.clear();
    const bool authorized = m_service.authorized();
    m_allow->setVisible(!authorized);
    m_field->setVisible(authorized);
    double total = 0;
    for (int i = 0; i < m_service.items().size(); ++i)
        total += rowHeight(i);
    // A shorter list can leave the old offset past its end: 200 of rows in a 150 high area allow
    // 50, but 120 allow 0. The inner max keeps the upper bound from going negative, which
    // std::clamp does not permit.
    m_scroll = std::clamp(m_scroll, 0.0, std::max(0.0, total - (listBottom() - listTop())));
    update();
}

void RemindersView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const auto index = circleAt(event->position())) {
            // Copied, because completing the task may change the list that a reference would point
            // into.
            const ReminderItem item = m_service.items().at(*index);
            m_service.complete(item);
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void RemindersView::wheelEvent(QWheelEvent* event)
{
    double total = 0;
    for (int i = 0; i < m_service.items().size(); ++i)
        total += rowHeight(i);
    const double room = std::max(0.0, total - (listBottom() - listTop()));
    // A usual wheel notch reports 120, so it moves the list 30 pixels; turning the wheel up gives
    // a positive delta and lowers the offset.
    const double next = std::clamp(m_scroll - event->angleDelta().y() / 4.0, 0.0, room);
    if (next != m_scroll) {
        m_scroll = next;
        update();
    }
    // Accepted even at either end of the list, so the parent does not scroll instead.
    event->accept();
}

AccessibleNode RemindersView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = m_model->title();
    if (!m_service.authorized())
        return node;
    AccessibleNode list;
    list.role = QAccessible::List;
    list.name = m_model->title();
    RemindersService& service = m_service;
    const QRectF shown(0, listTop(), width(), listBottom() - listTop());
    const auto& items = m_service.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ReminderItem& item = items.at(i);
        AccessibleNode task;
        task.role = QAccessible::CheckBox;
        task.name = item.title.simplified();
        task.checkable = true;
        if (item.due) {
            task.value = ReminderRows::dueText(item);
            task.description = task.value;
        }
        // Clipped to the list area; a row scrolled fully out of it keeps its entry but gets an
        // empty rectangle.
        task.rect = QRectF(0, rowTop(int(i)), width(), rowHeight(int(i))).intersected(shown);
        // Holds the task itself rather than its index, so a press after the list has changed still
        // names the same task. The service must outlive the node.
        task.press = [&service, item] { service.complete(item); };
        list.children.append(task);
    }
    node.children.append(list);
    return node;
}

void RemindersView::paintEvent(QPaintEvent*)
{
    if (!m_service.authorized())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    QColor secondary = text;
    secondary.setAlphaF(0.6f);

    // The field's rounded ground: the primary colour at 6 %.
    QColor ground = text;
    ground.setAlphaF(0.06f);
    QPainterPath field;
    field.addRoundedRect(QRectF(m_field->geometry()), 8, 8);
    painter.fillPath(field, ground);

    const QRectF list(0, listTop(), width(), listBottom() - listTop());
    // Keeps partly scrolled rows from being drawn over the title and the field.
    painter.setClipRect(list);
    QFont titleFont = font();
    titleFont.setPixelSize(12);
    QFont dueFont = font();
    dueFont.setPixelSize(10);
    // Taken once, so all rows in this paint are judged against the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const double textLeft = circleSize + 8;
    const auto& items = m_service.items();
    for (int i = 0; i < items.size(); ++i) {
        const double top = rowTop(i);
        const double h = rowHeight(i);
        // Tops increase with the index, so no later row can be in view either; rows above the area
        // are merely skipped.
        if (top > list.bottom())
            break;
        if (top + h < list.top())
            continue;
        const ReminderItem& item = items.at(i);
        const QString folder = QFileInfo(item.file).absolutePath();
        // Tasks in the same folder share one lookup, kept across repaints until refresh clears it.
        auto colour = m_colours.constFind(folder);
        if (colour == m_colours.constEnd())
            colour = m_colours.insert(folder, ReminderRows::listColour(item));
        painter.setPen(QPen(*colour, 1.5));
        painter.setBrush(Qt::NoBrush);
        // Half of the 1.5 wide pen falls outside the ellipse; the inset of 1 keeps it within the
        // circle's rectangle.
        painter.drawEllipse(circleRect(i).adjusted(1, 1, -1, -1));
        painter.setFont(titleFont);
        painter.setPen(text);
        const QRectF titleRect(textLeft, top + 2, width() - textLeft, 20);
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(titleFont).elidedText(item.title.simplified(),
                                                             Qt::ElideRight, titleRect.width()));
        if (item.due) {
            painter.setFont(dueFont);
            painter.setPen(ReminderRows::isOverdue(item, now) ? overdue : secondary);
            painter.drawText(QRectF(textLeft, top + 20, width() - textLeft, 12),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             ReminderRows::dueText(item));
        }
    }
}
