/*
 * Shows the time left until a target and keeps it current. Ticks and config changes both go
 * through refresh, which recomputes the target and the figures and asks for a repaint; painting
 * and the accessible description then read only that stored state and the model's title. Ticks are
 * switched off once the target is reached, and only a config change can switch them on again.
 */
#include "CountdownView.h"

#include "Ticker.h"
#include "WidgetTicks.h"
#include "timeshared/TimePaint.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace TimePaint;

CountdownView::CountdownView(WidgetModelPtr model, const QColor& accent, QWidget* parent)
    : CountdownView(std::move(model), accent, Ticker::shared(), parent)
{
}

CountdownView::CountdownView(WidgetModelPtr model, const QColor& accent, Ticker& ticker,
                             QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_accent(accent)
{
    // Runs before the ticks exist, so that the figures are there to decide whether ticks are
    // wanted at all. This is why refresh checks m_ticks for null.
    refresh(QDateTime::currentDateTime(), true);
    m_ticks = new WidgetTicks(
        this, m_model, [this](const QDateTime& now) { refresh(now, false); }, ticker);
    m_ticks->setWanted(!m_shown.reached);
    // Forced, because a new title or a target moved within the same minute leaves the figures
    // equal and would not repaint otherwise. setWanted must follow, since refresh itself only ever
    // turns ticks off, while the new target may lie ahead again.
    connect(m_model.get(), &WidgetModel::configChanged, this, [this] {
        refresh(QDateTime::currentDateTime(), true);
        m_ticks->setWanted(!m_shown.reached);
    });
}

void CountdownView::refresh(const QDateTime& now, bool force)
{
    // Worked out anew each time, because without a configured target the default depends on
    // today's date and moves on at midnight.
    m_target = CountdownMath::target(m_model->config(), now);
    const CountdownMath::Remaining next = CountdownMath::remaining(now, m_target);
    // The figures hold no seconds, so most ticks end here without a repaint. The reached flag is
    // part of the comparison, so the step from 0 minutes left to arrival still gets through.
    if (!force && next == m_shown)
        return;
    m_shown = next;
    update();
    // Nothing moves once the target has come.
    if (m_shown.reached && m_ticks)
        m_ticks->setWanted(false);
}

QString CountdownView::titleText() const
{
    const QString title = m_model->text(QStringLiteral("title"));
    return title.isEmpty() ? tr("Countdown") : title;
}

AccessibleNode CountdownView::describe() const
{
    // Has to mirror paintEvent: the same title, figures or arrival text, and the same height limit
    // for the date. With 2 days, 7 hours and 33 minutes left, the English value reads "2 days 7
    // hrs 33 min".
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = titleText();
    node.children.append(AccessibleNode::text(titleText()));
    if (m_shown.reached) {
        node.value = arrivedText();
        node.children.append(AccessibleNode::text(arrivedText()));
    } else {
        const QStringList units = unitTexts();
        const qint64 numbers[] = {m_shown.days, m_shown.hours, m_shown.minutes};
        QStringList parts;
        for (int i = 0; i < 3; ++i)
            parts.append(QString::number(numbers[i]) + QLatin1Char(' ') + units.at(i));
        node.value = parts.join(QLatin1Char(' '));
        for (const QString& part : std::as_const(parts))
            node.children.append(AccessibleNode::text(part));
    }
    // The limit of 80 is the one paintEvent uses, so the date is announced only when it is drawn.
    if (height() >= 80)
        node.children.append(AccessibleNode::text(CountdownMath::dateText(m_target, QLocale())));
    return node;
}

void CountdownView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const QColor tint = accent(*this, m_accent);
    const QColor ink = primary(*this);
    const QString title = titleText();
    const double header = drawTitle(painter, *this, area, title, QStringLiteral("hourglass"), tint);

    const QFont dateFont = sized(font(), 11, QFont::Normal);
    const QFontMetricsF dfm(dateFont);
    // Zero on a low widget, which both gives the body the full height and skips the date at the
    // end.
    const double dateH = area.height() >= 80 ? dfm.height() : 0;
    const QRectF body(area.left(), area.top() + header + 4, area.width(),
                      area.height() - header - 4 - dateH);

    if (m_shown.reached) {
        const QString text = arrivedText();
        // Limited by the width through fittedSize and by the height through the 0.8 factor; the
        // smaller one wins.
        const double size = std::min(
            fittedSize(rounded(26, QFont::Bold), text, 26, body.width(), 0.4), body.height() * 0.8);
        painter.setFont(rounded(size, QFont::Bold));
        painter.setPen(ink);
        painter.drawText(body, Qt::AlignCenter, text);
    } else {
        const QString numbers[] = {QString::number(m_shown.days), QString::number(m_shown.hours),
                                   QString::number(m_shown.minutes)};
        // Both painting and measuring index numbers and units together, so their order must stay
        // days, hours, minutes.
        const QStringList units = unitTexts();
        // Three baseline-aligned columns, 10 points apart, at 30 points when they fit.
        auto columnWidths = [&](double size, double* total) {
            const QFont nf = rounded(size, QFont::Bold);
            const QFont uf = sized(font(), std::max(7.0, size / 3), QFont::DemiBold);
            QList<double> widths;
            *total = 0;
            for (int i = 0; i < 3; ++i) {
                // A column is as wide as the wider of its number and its unit, so a long
                // translated unit cannot run into its neighbour.
                widths.append(std::max(QFontMetricsF(nf).horizontalAdvance(numbers[i]),
                                       QFontMetricsF(uf).horizontalAdvance(units[i])));
                *total += widths.last();
            }
            *total += 2 * size / 3;
            return widths;
        };
        double size = 30;
        double total = 0;
        columnWidths(size, &total);
        if (total > body.width())
            size = std::max(8.0, size * body.width() / total);
        // The width is fitted first, then the height: a total of 200 in a body 150 wide gives 30 *
        // 150 / 200 = 22.5, and a body 24 high then lowers it to 20 / 1.25 = 16. The floor of 8
        // outranks both limits.
        size = std::max(8.0, std::min(size, (body.height() - 4) / 1.25));
        // Measured again, since the widths and the total must belong to the final size for the
        // columns to be centred.
        const QList<double> widths = columnWidths(size, &total);
        const QFont nf = rounded(size, QFont::Bold);
        const QFont uf = sized(font(), std::max(7.0, size / 3), QFont::DemiBold);
        const QFontMetricsF nm(nf);
        const QFontMetricsF um(uf);
        const double block = nm.capHeight() + 4 + um.height();
        // Centres number and unit as one block, counting only the cap height, as digits have no
        // descenders. With a body 60 high, a cap height of 20 and a unit line of 12, the block is
        // 36 and the baseline lies 12 + 20 = 32 below the top.
        const double baseline = body.top() + (body.height() - block) / 2 + nm.capHeight();
        double x = body.left() + (body.width() - total) / 2;
        for (int i = 0; i < 3; ++i) {
            painter.setFont(nf);
            painter.setPen(i == 0 ? tint : ink);
            painter.drawText(
                QPointF(x + (widths[i] - nm.horizontalAdvance(numbers[i])) / 2, baseline),
                numbers[i]);
            painter.setFont(uf);
            painter.setPen(secondary(*this));
            painter.drawText(QPointF(x + (widths[i] - um.horizontalAdvance(units[i])) / 2,
                                     baseline + 4 + um.ascent()),
                             units[i]);
            // The gap must equal the size / 3 that columnWidths counts twice in the total.
            x += widths[i] + size / 3;
        }
    }
    if (dateH > 0) {
        painter.setFont(dateFont);
        painter.setPen(secondary(*this));
        const QRectF line(area.left(), area.bottom() - dateH, area.width(), dateH);
        painter.drawText(line, Qt::AlignCenter,
                         dfm.elidedText(CountdownMath::dateText(m_target, QLocale()),
                                        Qt::ElideRight, line.width()));
    }
}
