/*
 * Draws a month page from two pieces of state, today's date and an offset in months, and derives
 * its dates and texts from them through CalendarMonth at each paint. Clicks, keys and
 * accessibility actions all change the page through setMonthOffset(), which limits the offset and
 * asks for a repaint. Painting also records where the chevrons and the "Today" button lie; mouse
 * clicks and describe() rely on those rectangles, which are empty until the first paint. Ticks
 * replace the stored date only when the day changes.
 */
#include "CalendarView.h"

#include "CalendarMonth.h"
#include "Ticker.h"
#include "WidgetTicks.h"
#include "symbols/SymbolFont.h"
#include "timeshared/TimePaint.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace TimePaint;

CalendarView::CalendarView(WidgetModelPtr model, const QColor& accent, QWidget* parent)
    : CalendarView(std::move(model), accent, Ticker::shared(), parent)
{
}

CalendarView::CalendarView(WidgetModelPtr model, const QColor& accent, Ticker& ticker,
                           QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_accent(accent),
      m_today(QDate::currentDate())
{
    connect(m_model.get(), &WidgetModel::configChanged, this, [this] { update(); });
    // Only a new day changes the grid.
    m_ticks = new WidgetTicks(
        this, m_model,
        [this](const QDateTime& now) {
            // The offset counts from today, so when a new month begins, a view at offset 0 moves
            // on to it and a paged view moves along by one month too.
            if (now.date() != m_today) {
                m_today = now.date();
                update();
            }
        },
        ticker);
    // The panel offers every key to the model first.
    m_model->installKeyHandler(this, [this](QEvent* event) {
        // The type is tested before the cast, which is valid for key events only.
        return event->type() == QEvent::KeyPress && typeKey(static_cast<QKeyEvent*>(event));
    });
}

CalendarView::~CalendarView()
{
    // The handler captures this view, and the model is shared and can outlive it, so the handler
    // has to go first.
    m_model->removeKeyHandler(this);
}

bool CalendarView::typeKey(const QKeyEvent* event)
{
    // The keypad flag is let through so that Page Up and Page Down on the numeric keypad count
    // too; with Shift, Ctrl or Alt held the key stays unused.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (event->key() == Qt::Key_PageUp)
        setMonthOffset(m_monthOffset - 1);
    else if (event->key() == Qt::Key_PageDown)
        setMonthOffset(m_monthOffset + 1);
    else
        return false;
    return true;
}

void CalendarView::setMonthOffset(int offset)
{
    // Far enough for any use, near enough that the dates stay valid.
    offset = std::clamp(offset, -12000, 12000);
    // Paging on at either limit ends here as well, since the clamped offset is then the old one.
    if (offset == m_monthOffset)
        return;
    m_monthOffset = offset;
    update();
}

Qt::DayOfWeek CalendarView::firstWeekday() const
{
    // The locale supplies the fallback. One whose week starts on neither Monday nor Sunday, such
    // as Saturday, falls back to Sunday.
    const bool mondayFirst = m_model->boolean(QStringLiteral("mondayFirst"),
                                              CalendarMonth::mondayFirstByDefault(QLocale()));
    return mondayFirst ? Qt::Monday : Qt::Sunday;
}

AccessibleNode CalendarView::describe() const
{
    const QLocale locale;
    const QDate first = CalendarMonth::shownMonth(m_today, m_monthOffset);
    const QString header = CalendarMonth::header(first, locale);
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = header;
    node.children.append(AccessibleNode::text(header));
    // The actions run later and change the page, which this const method may not do itself. They
    // hold a bare pointer, so they must not run once the view is gone.
    auto* self = const_cast<CalendarView*>(this);
    node.children.append(AccessibleNode::button(
        tr("Previous month"), [self] { self->setMonthOffset(self->monthOffset() - 1); },
        m_previous));
    node.children.append(AccessibleNode::button(
        tr("Next month"), [self] { self->setMonthOffset(self->monthOffset() + 1); }, m_next));
    // The same condition as in paintEvent(), so the button is described only when the page shows
    // one.
    if (m_monthOffset != 0)
        node.children.append(
            AccessibleNode::button(tr("Today"), [self] { self->setMonthOffset(0); }, m_todayButton));

    AccessibleNode table;
    table.role = QAccessible::Table;
    table.name = header;
    AccessibleNode names;
    names.role = QAccessible::Row;
    for (const QString& day : CalendarMonth::weekdaySymbols(locale, firstWeekday())) {
        AccessibleNode cell = AccessibleNode::text(day);
        cell.role = QAccessible::ColumnHeader;
        names.children.append(cell);
    }
    table.children.append(names);
    const QList<QDate> days = CalendarMonth::grid(first, firstWeekday());
    for (qsizetype week = 0; week * 7 < days.size(); ++week) {
        AccessibleNode row;
        row.role = QAccessible::Row;
        for (qsizetype i = week * 7; i < std::min(days.size(), week * 7 + 7); ++i) {
            const QDate day = days.at(i);
            AccessibleNode cell = AccessibleNode::text(QString::number(day.day()));
            cell.role = QAccessible::Cell;
            cell.selectable = true;
            cell.selected = day == m_today;
            // Today is tested before the month: on a neighbouring month's page it can lie among
            // the outer days, and there it is still announced as today.
            if (day == m_today)
                cell.description = tr("Today");
            else if (day.month() != first.month())
                cell.description = locale.standaloneMonthName(day.month());
            row.children.append(cell);
        }
        table.children.append(row);
    }
    node.children.append(table);
    return node;
}

void CalendarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QLocale locale;
    const Qt::DayOfWeek firstWeekday = this->firstWeekday();
    const QDate first = CalendarMonth::shownMonth(m_today, m_monthOffset);
    const QList<QDate> days = CalendarMonth::grid(first, firstWeekday);
    const QColor ink = primary(*this);
    const QColor muted = secondary(*this);
    const QColor tint = accent(*this, m_accent);

    // Full size: a 22-point header, a 14-point weekday row and six 20-point rows; smaller
    // widgets scale it all down and drop the weekday row when it would crowd the days.
    const QRectF area = QRectF(rect());
    const double natural = 22 + 14 + 6 * 20;
    // An area of 182 by 156 gives a scale of 1; one half as large gives 0.5, which is also the
    // least.
    const double scale =
        std::clamp(std::min(area.height() / natural, area.width() / 182), 0.5, 1.6);
    const bool weekdays = area.height() >= 118;
    // The header never grows past 22 and never falls under 15: at scale 0.5 it would be 11 and is
    // held at 15.
    const double headerH = std::max(15.0, 22 * std::min(scale, 1.0));
    const double weekdayH = weekdays ? 14 * std::min(scale, 1.2) : 0;
    // The days share what the header and the weekday row leave: at 156 high that is (156 - 22 -
    // 14) / 6 = 20 a row.
    const double rowH = (area.height() - headerH - weekdayH) / 6;
    const double colW = area.width() / 7;

    // Header: month and year, then "Today" while paged away, then the chevrons.
    const double buttonSide = headerH;
    // The header is laid out from the right edge leftwards; "right" then marks where the month's
    // name has to end.
    m_next = QRectF(area.right() - buttonSide, area.top(), buttonSide, buttonSide);
    m_previous = m_next.translated(-buttonSide - 2, 0);
    const double chevronSize = std::min(18.0, headerH * 0.85);
    SymbolFont::draw(painter, m_previous, QStringLiteral("chevron.left"), muted, chevronSize);
    SymbolFont::draw(painter, m_next, QStringLiteral("chevron.right"), muted, chevronSize);
    double right = m_previous.left() - 2;
    // Cleared at each paint, so that back on the current month a click at the button's old place
    // hits nothing.
    m_todayButton = QRectF();
    if (m_monthOffset != 0) {
        const QFont f = sized(font(), std::min(11.0, headerH * 0.6), QFont::DemiBold);
        const QString text = tr("Today");
        const double w = QFontMetricsF(f).horizontalAdvance(text) + 12;
        m_todayButton = QRectF(right - w, area.top() + headerH * 0.15, w, headerH * 0.7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(tint, 0.18));
        painter.drawRoundedRect(m_todayButton, m_todayButton.height() / 2,
                                m_todayButton.height() / 2);
        painter.setFont(f);
        painter.setPen(tint);
        painter.drawText(m_todayButton, Qt::AlignCenter, text);
        right = m_todayButton.left() - 4;
    }
    const QFont headerFont = sized(font(), std::min(14.0, headerH * 0.64), QFont::DemiBold);
    painter.setFont(headerFont);
    painter.setPen(ink);
    const QRectF headerText(area.left() + 2, area.top(), right - area.left() - 2, headerH);
    // Narrow calendars name the month short ("Dec 2026") rather than cut it.
    QString header = CalendarMonth::header(first, locale);
    // The width left depends on the "Today" button, so a month can be spelled out at offset 0
    // while its neighbours appear short.
    if (QFontMetricsF(headerFont).horizontalAdvance(header) > headerText.width())
        header = locale.standaloneMonthName(first.month(), QLocale::ShortFormat) +
                 QLatin1Char(' ') + QString::number(first.year());
    painter.drawText(
        headerText, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(headerFont).elidedText(header, Qt::ElideRight, headerText.width()));

    double y = area.top() + headerH;
    if (weekdays) {
        painter.setFont(sized(font(), 9 * std::min(scale, 1.3), QFont::Bold));
        painter.setPen(muted);
        const QStringList names = CalendarMonth::weekdaySymbols(locale, firstWeekday);
        for (int i = 0; i < 7; ++i)
            painter.drawText(QRectF(area.left() + i * colW, y, colW, weekdayH), Qt::AlignCenter,
                             names.at(i));
        y += weekdayH;
    }

    // The upper limit is kept at 8 or more because std::clamp needs it no lower than the 7 below:
    // at scale 0.5, 11 * scale is only 5.5. At 182 by 156 the limits meet as min(16, 13), cut to
    // 11.
    const double numberSize =
        std::clamp(std::min(rowH * 0.8, colW * 0.5), 7.0, std::max(11 * scale, 8.0));
    const QFont dayFont = sized(font(), numberSize, QFont::Normal);
    const QFont todayFont = sized(font(), numberSize, QFont::DemiBold);
    // At 182 by 156 this is min(22, 21, 24.7) = 21, a little more than the row's 20, so the circle
    // reaches slightly into the rows above and below.
    const double circle = std::min({22.0 * std::max(1.0, scale), rowH * 1.05, colW * 0.95});
    for (int i = 0; i < days.size(); ++i) {
        const QDate day = days.at(i);
        // Index 9 lands in column 2 of row 1, both counted from 0.
        const QRectF cell(area.left() + (i % 7) * colW, y + (i / 7) * rowH, colW, rowH);
        const QString number = QString::number(day.day());
        if (day == m_today) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            painter.drawEllipse(cell.center(), circle / 2, circle / 2);
            painter.setFont(todayFont);
            painter.setPen(onFill(tint));
        } else {
            painter.setFont(dayFont);
            painter.setPen(day.month() == first.month() ? ink : faded(muted, 0.5));
        }
        painter.drawText(cell, Qt::AlignCenter, number);
    }
}

void CalendarView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPointF at = event->position();
    if (m_previous.contains(at))
        setMonthOffset(m_monthOffset - 1);
    else if (m_next.contains(at))
        setMonthOffset(m_monthOffset + 1);
    else if (m_todayButton.contains(at))
        setMonthOffset(0);
    else
        return QWidget::mouseReleaseEvent(event);
    // Accepting ends the event here. Releases that hit no control go to QWidget, whose handler
    // ignores them and so leaves them to the parent.
    event->accept();
}
