/*
 * Shows one quote, chosen by the date and the number of clicks, and moves on when clicked. No
 * chosen entry is stored: paintEvent and describe both derive it through entry from the configured
 * list, m_today and m_index, so a change to one of these needs just an update. Ticks move m_today
 * forward, while a click or an accessibility press goes through next.
 */
#include "QuoteView.h"

#include "DailyQuote.h"
#include "Ticker.h"
#include "WidgetTicks.h"
#include "symbols/FontDesign.h"
#include "symbols/SymbolFont.h"
#include "timeshared/TimePaint.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

using namespace TimePaint;

QuoteView::QuoteView(WidgetModelPtr model, const QColor& accent, QWidget* parent)
    : QuoteView(std::move(model), accent, Ticker::shared(), parent)
{
}

QuoteView::QuoteView(WidgetModelPtr model, const QColor& accent, Ticker& ticker, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model)), m_accent(accent),
      m_today(QDate::currentDate())
{
    setToolTip(tr("Click for another"));
    connect(m_model.get(), &WidgetModel::configChanged, this, [this] { update(); });
    // A new day brings a new quote.
    m_ticks = new WidgetTicks(
        this, m_model,
        [this](const QDateTime& now) {
            if (now.date() != m_today) {
                m_today = now.date();
                update();
            }
        },
        ticker);
}

// Day and clicks add up: with 10 entries, day 24 and 2 clicks give position 6, and the next day
// gives 7. The clicks are not reset at midnight.
QString QuoteView::entry() const
{
    return DailyQuote::pick(DailyQuote::candidates(m_model->list(QStringLiteral("quotes"))),
                            DailyQuote::dayOrdinal(m_today), m_index);
}

void QuoteView::next()
{
    ++m_index;
    update();
}

AccessibleNode QuoteView::describe() const
{
    const DailyQuote::Parts parts = DailyQuote::split(entry());
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = parts.saying;
    node.description = toolTip();
    // describe is const but the press has to call next, hence the cast. The lambda holds a plain
    // pointer, so it must not run after the view is gone.
    auto* self = const_cast<QuoteView*>(this);
    node.press = [self] { self->next(); };
    node.children.append(AccessibleNode::text(parts.saying));
    if (!parts.author.isEmpty())
        node.children.append(AccessibleNode::text(QStringLiteral("— ") + parts.author));
    return node;
}

namespace {
// Lays `text` out in `width`; returns its height.
double layoutHeight(QTextLayout& layout, double width)
{
    // Starting a layout discards the lines of the previous one, so the shrinking loop in
    // paintEvent can call this repeatedly on one QTextLayout. An invalid line marks the end of the
    // text.
    layout.beginLayout();
    double height = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}
} // namespace

void QuoteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const DailyQuote::Parts parts = DailyQuote::split(entry());
    const double size = m_model->clampedNumber(QStringLiteral("size"), 16, 6, 120);

    SymbolFont::draw(painter, QRectF(area.left() - 2, area.top(), 20, 18),
                     QStringLiteral("quote.opening"), accent(*this, m_accent), 18,
                     Qt::AlignLeft | Qt::AlignVCenter);
    const QFont authorFont = sized(font(), 11, QFont::DemiBold);
    // Includes the 4-point gap above the author line. Without an author it is 0 and the saying
    // gets the whole height below the symbol.
    const double authorH = parts.author.isEmpty() ? 0 : QFontMetricsF(authorFont).height() + 4;
    const QRectF body(area.left(), area.top() + 20, area.width(), area.height() - 20 - authorH);

    // The saying in a medium serif face, shrinking to half its size before it is cut.
    QFont f = FontDesign::font(FontStyle::serif, size, QFont::Medium);
    QTextLayout layout(parts.saying, f);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    double height = layoutHeight(layout, body.width());
    // Goes down in steps of 8 %: 16 becomes 14.72, then 13.54, and so on. The maximum lands
    // exactly on half, here 8, which ends the loop even if the text is still too tall.
    for (double s = size; height > body.height() && s > size * 0.5;) {
        s = std::max(size * 0.5, s * 0.92);
        f = FontDesign::font(FontStyle::serif, s, QFont::Medium);
        layout.setFont(f);
        height = layoutHeight(layout, body.width());
    }
    painter.save();
    // Cuts off lines that do not fit at half size. The save and restore around it keep the clip
    // off the author line, which lies below the body.
    painter.setClipRect(body);
    painter.setPen(primary(*this));
    // Centred vertically when there is room. Text taller than the body starts at its top, so the
    // beginning stays readable and the end is cut.
    layout.draw(&painter,
                QPointF(body.left(), body.top() + std::max(0.0, (body.height() - height) / 2)));
    painter.restore();
    if (!parts.author.isEmpty()) {
        painter.setFont(authorFont);
        painter.setPen(secondary(*this));
        const QRectF line(area.left(), area.bottom() - authorH + 4, area.width(), authorH - 4);
        painter.drawText(
            line, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(authorFont)
                .elidedText(QStringLiteral("— ") + parts.author, Qt::ElideRight, line.width()));
    }
}

void QuoteView::mouseReleaseEvent(QMouseEvent* event)
{
    // Acts on release, and only inside the widget, so dragging out before letting go cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        next();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
