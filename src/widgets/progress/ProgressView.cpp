/*
 * Draws a label, a percent and a bar for the day, week, month and year. On a tick, refresh
 * recomputes the rows, reduces them to strings of what would be visible and asks for a paint when
 * those differ from the stored ones. The bar lengths among them depend on the width, so
 * resizeEvent renews the stored strings. paintEvent reads m_rows and fits the row sizes to the
 * height.
 */
#include "ProgressView.h"

#include "Ticker.h"
#include "WidgetTicks.h"
#include "timeshared/TimePaint.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace TimePaint;

ProgressView::ProgressView(WidgetModelPtr model, const QColor& accent, QWidget* parent)
    : ProgressView(std::move(model), accent, Ticker::shared(), parent)
{
}

ProgressView::ProgressView(WidgetModelPtr model, const QColor& accent, Ticker& ticker,
                           QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_accent(accent)
{
    // Filled before the first tick, so an early paint or describe already has rows.
    m_rows = TimeProgress::rows(QDateTime::currentDateTime(), QLocale());
    m_ticks = new WidgetTicks(
        this, m_model, [this](const QDateTime& now) { refresh(now); }, ticker);
}

double ProgressView::barWidth() const
{
    return width();
}

QStringList ProgressView::shownState(const QList<TimeProgress::Row>& rows) const
{
    QStringList state;
    const double ratio = devicePixelRatioF();
    // Bar lengths are rounded to device pixels: a fraction of 0.251 on a 200-wide bar at ratio 2
    // is 100.4, stored as "100", and the string changes once the length reaches 100.5.
    for (const TimeProgress::Row& row : rows)
        state << row.label << TimeProgress::percentText(row.fraction)
              << QString::number(std::lround(row.fraction * barWidth() * ratio));
    return state;
}

void ProgressView::refresh(const QDateTime& now)
{
    QList<TimeProgress::Row> next = TimeProgress::rows(now, QLocale());
    const QStringList shown = shownState(next);
    // Replaced even when no paint follows, so describe and a paint asked for by something else see
    // the newest fractions.
    m_rows = std::move(next);
    if (shown == m_shown)
        return;
    m_shown = shown;
    update();
}

void ProgressView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize normally brings its own paint, so only the strings to compare with are renewed;
    // left stale, they would make the next refresh repaint for nothing.
    m_shown = shownState(m_rows);
}

AccessibleNode ProgressView::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    for (const TimeProgress::Row& row : m_rows) {
        AccessibleNode bar;
        bar.role = QAccessible::ProgressBar;
        bar.name = row.label;
        bar.value = TimeProgress::percentText(row.fraction);
        node.children.append(bar);
    }
    return node;
}

void ProgressView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const QColor tint = accent(*this, m_accent);
    // Natural row: an 11-point line, 4 points, a 5-point bar; rows 10 points apart.
    const double natural = 4 * (15 + 4 + 5) + 3 * 10;
    // The natural height is 126. A height of 100 gives a scale of about 0.79, and anything below
    // 94.5 stays at 0.75, where the rows may no longer fit.
    const double scale = std::clamp(area.height() / natural, 0.75, 1.0);
    const double textH = 15 * scale;
    const double barH = std::max(3.0, 5 * scale);
    const double rowH = textH + 4 * scale + barH;
    // At height 126 the rows take 96, leaving gaps of 10. At 200 the gaps stop at 14 and the
    // remaining 62 is split, 31 of it above the first row.
    const double gap = std::clamp((area.height() - 4 * rowH) / 3, 2.0, 14.0);
    double y = area.top() + std::max(0.0, (area.height() - 4 * rowH - 3 * gap) / 2);
    const QFont labelFont = sized(font(), 11 * scale, QFont::DemiBold);
    const QFont percentFont = sized(font(), 11 * scale, QFont::Bold);
    for (const TimeProgress::Row& row : m_rows) {
        const QString percent = TimeProgress::percentText(row.fraction);
        const double pw = QFontMetricsF(percentFont).horizontalAdvance(percent);
        painter.setFont(labelFont);
        painter.setPen(primary(*this));
        // The label gets what the percent leaves, less 6 points, so a long month name is elided
        // instead of running into the number.
        const QRectF label(area.left(), y, area.width() - pw - 6, textH);
        painter.drawText(
            label, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(labelFont).elidedText(row.label, Qt::ElideRight, label.width()));
        painter.setFont(percentFont);
        painter.setPen(tint);
        painter.drawText(QRectF(area.right() - pw, y, pw, textH), Qt::AlignRight | Qt::AlignVCenter,
                         percent);
        const QRectF track(area.left(), y + textH + 4 * scale, area.width(), barH);
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(primary(*this), 0.12));
        painter.drawRoundedRect(track, barH / 2, barH / 2);
        if (row.fraction > 0) {
            QRectF filled = track;
            // At least as wide as the bar is high, so the rounded ends keep their shape: 1 % of a
            // 200-wide bar is 2 points but is drawn 5 wide at full scale.
            filled.setWidth(std::max(barH, track.width() * row.fraction));
            painter.setBrush(tint);
            painter.drawRoundedRect(filled, barH / 2, barH / 2);
        }
        y += rowH + gap;
    }
}
