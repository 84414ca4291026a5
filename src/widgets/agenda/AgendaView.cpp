/*
 * Draws a list of calendar events, or a prompt with a folder button while the service lacks full
 * access. Clock ticks and service signals both lead to refresh, which rebuilds the cached rows
 * that painting, scrolling and accessibility then read. The signals reset the cached minute first,
 * because refresh otherwise does nothing twice within one minute. Painting also records where the
 * access button lies, and mouse releases are tested against that rectangle.
 */
#include "AgendaView.h"

#include "CalendarService.h"
#include "Ticker.h"
#include "WidgetTicks.h"
#include "timeshared/TimePaint.h"

#include "CalendarFolderDialog.h"
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QWheelEvent>

using namespace TimePaint;

namespace {
constexpr double rowHeight = 34;
constexpr double rowGap = 6;
} // namespace

AgendaView::AgendaView(WidgetModelPtr model, const QColor& accent, QWidget* parent)
    : AgendaView(std::move(model), accent, CalendarService::shared(), Ticker::shared(), parent)
{
}

AgendaView::AgendaView(WidgetModelPtr model, const QColor& accent, CalendarService& service,
                       Ticker& ticker, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_accent(accent),
      m_service(service)
{
    // The closing update is needed because refresh returns early when the rows are equal, while
    // the status, the title or a calendar's colour may still have changed.
    auto again = [this] {
        m_colours.clear();
        m_minute = -1; // recompute now, not at the next minute
        refresh(QDateTime::currentDateTime());
        update();
    };
    connect(&m_service, &CalendarService::eventsChanged, this, again);
    connect(&m_service, &CalendarService::statusChanged, this, again);
    connect(m_model.get(), &WidgetModel::configChanged, this, [this, again] {
        // A hidden view does not start the service; showEvent does so with the new day count once
        // it appears.
        if (isVisible())
            m_service.start(days());
        again();
    });
    m_ticks = new WidgetTicks(
        this, m_model, [this](const QDateTime& now) { refresh(now); }, ticker);
}

// The same count goes to the service's start and to the row builder, so both cover the same span
// of days.
int AgendaView::days() const
{
    return int(m_model->clampedNumber(QStringLiteral("days"), 3, 1, 60));
}

void AgendaView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_service.start(days());
}

void AgendaView::refresh(const QDateTime& now)
{
    // The rows only change with the minute (an event passing) or the day (the day labels).
    const qint64 minute = now.toSecsSinceEpoch() / 60;
    // 12:00:05 and 12:00:50 give the same quotient, so the second stops here. The -1 set by the
    // signals matches no present-day time and forces a rebuild.
    if (minute == m_minute)
        return;
    m_minute = minute;
    if (m_day.isValid() && now.date() != m_day)
        m_service.reload(); // the listed window moves on with the date
    m_day = now.date();
    QList<AgendaRows::Row> next = AgendaRows::rows(m_service.events(), now, days(), QLocale());
    if (next == m_rows)
        return;
    m_rows = std::move(next);
    // A shorter list can leave the index past its end: with 5 rows left, 8 becomes 4. With no rows
    // the inner max keeps the upper bound at 0, as clamp needs bounds in order.
    m_scroll = std::clamp(m_scroll, 0, std::max(0, int(m_rows.size()) - 1));
    update();
}

// Keeps each calendar's colour after the first lookup, as painting asks for it row by row. The
// result depends on the service's root folder, so the cache is emptied on service signals and
// configuration changes.
QColor AgendaView::colourOf(const QString& calendar)
{
    auto found = m_colours.constFind(calendar);
    if (found == m_colours.constEnd())
        found = m_colours.insert(calendar,
                                 AgendaRows::calendarColour(m_service.store().root(), calendar));
    return *found;
}

QString AgendaView::titleText() const
{
    const QString title = m_model->text(QStringLiteral("title"));
    return title.isEmpty() ? tr("Up Next") : title;
}

// Takes the same branches in the same order as paintEvent, access first and then emptiness; keep
// the two in step. Unlike the painting, it includes rows that are scrolled out or do not fit.
AccessibleNode AgendaView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = titleText();
    node.children.append(AccessibleNode::text(titleText()));
    if (m_service.status() != CalendarAccess::fullAccess) {
        auto* self = const_cast<AgendaView*>(this);
        node.children.append(AccessibleNode::text(tr("Show your upcoming events")));
        node.children.append(AccessibleNode::button(
            tr("Allow Calendar Access"), [self] { self->chooseFolder(); }, m_accessButton));
        return node;
    }
    if (m_rows.isEmpty()) {
        node.children.append(AccessibleNode::text(tr("Nothing scheduled")));
        return node;
    }
    AccessibleNode list;
    list.role = QAccessible::List;
    list.name = titleText();
    for (const AgendaRows::Row& row : m_rows) {
        AccessibleNode item;
        item.role = QAccessible::ListItem;
        item.name = row.title;
        item.value = row.detail;
        item.description = row.detail;
        list.children.append(item);
    }
    node.children.append(list);
    return node;
}

void AgendaView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const QColor tint = accent(*this, m_accent);
    const QString title = titleText();
    const double header =
        drawTitle(painter, *this, area, title, QStringLiteral("list.bullet.rectangle.fill"), tint);
    const QRectF body = area.adjusted(0, header + 8, 0, 0);
    // Forgotten before each paint and set again only in the prompt branch. Once events are shown,
    // the null rectangle contains no point, so a click there opens no dialog.
    m_accessButton = QRectF();

    if (m_service.status() != CalendarAccess::fullAccess) {
        const QFont f = sized(font(), 12, QFont::Medium);
        painter.setFont(f);
        painter.setPen(secondary(*this));
        const QString prompt = tr("Show your upcoming events");
        const QFont buttonFont = sized(font(), 12, QFont::DemiBold);
        const QString label = tr("Allow Calendar Access");
        // The label plus 11 on either side, capped at the body's width. The text may use w - 12,
        // so it is elided only when the cap applies.
        const double w =
            std::min(body.width(), QFontMetricsF(buttonFont).horizontalAdvance(label) + 22);
        const double block = 18 + 8 + 26;
        const double top = body.top() + std::max(0.0, (body.height() - block) / 2);
        painter.drawText(QRectF(body.left(), top, body.width(), 18), Qt::AlignCenter,
                         QFontMetricsF(f).elidedText(prompt, Qt::ElideRight, body.width()));
        m_accessButton = QRectF(body.center().x() - w / 2, top + 26, w, 26);
        drawPill(painter, m_accessButton,
                 QFontMetricsF(buttonFont).elidedText(label, Qt::ElideRight, w - 12), tint,
                 onFill(tint), buttonFont);
        return;
    }
    if (m_rows.isEmpty()) {
        painter.setFont(sized(font(), 12, QFont::Medium));
        painter.setPen(secondary(*this));
        painter.drawText(body, Qt::AlignCenter, tr("Nothing scheduled"));
        return;
    }
    const QFont titleFont = sized(font(), 12, QFont::DemiBold);
    const QFont detailFont = sized(font(), 10.5, QFont::Normal);
    const QFontMetricsF tm(titleFont);
    const QFontMetricsF dm(detailFont);
    painter.save();
    painter.setClipRect(body);
    // Rows advance by 40, but the fit test uses the height of 34 alone, so the last row needs no
    // gap below it. A body 120 high takes rows at 0, 40 and 80, the last ending at 114.
    double y = body.top();
    // Whole rows only; the first is shown however short the widget is.
    for (int i = m_scroll; i < m_rows.size() && (i == m_scroll || y + rowHeight <= body.bottom());
         ++i) {
        const AgendaRows::Row& row = m_rows.at(i);
        const QRectF bar(body.left(), y + 1, 3, rowHeight - 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(row.calendar));
        painter.drawRoundedRect(bar, 1.5, 1.5);
        const double x = body.left() + 10;
        const double w = body.right() - x;
        painter.setFont(titleFont);
        painter.setPen(primary(*this));
        painter.drawText(QRectF(x, y, w, 17), Qt::AlignLeft | Qt::AlignVCenter,
                         tm.elidedText(row.title, Qt::ElideRight, w));
        painter.setFont(detailFont);
        painter.setPen(secondary(*this));
        painter.drawText(QRectF(x, y + 17, w, 15), Qt::AlignLeft | Qt::AlignVCenter,
                         dm.elidedText(row.detail, Qt::ElideRight, w));
        y += rowHeight + rowGap;
    }
    painter.restore();
}

void AgendaView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_accessButton.contains(event->position())) {
        event->accept();
        chooseFolder();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Reached from the drawn button and from the accessible one. An empty result from the dialog
// leaves the service as it was.
void AgendaView::chooseFolder()
{
    const QString start = m_service.store().root().isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation)
                              : m_service.store().root();
    const QString root =
        CalendarFolderDialog::choose(this, tr("Choose Your Calendar Folder"), start);
    if (!root.isEmpty())
        m_service.requestAccess(root);
}

void AgendaView::wheelEvent(QWheelEvent* event)
{
    const int step = event->angleDelta().y() < 0 ? 1 : event->angleDelta().y() > 0 ? -1 : 0;
    // The upper bound is the last row, not the last full page, so scrolling can go on until a
    // single row is left.
    const int next = std::clamp(m_scroll + step, 0, std::max(0, int(m_rows.size()) - 1));
    if (next != m_scroll) {
        m_scroll = next;
        update();
    }
    // Accepted even at either end of the list, so the turn is not passed on to a parent widget.
    event->accept();
}
