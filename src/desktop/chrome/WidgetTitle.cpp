/*
 * Draws a single-line title with an optional symbol before it, and reports the size it needs.
 * Measuring and painting share titleFont, shownText and the symbol constants, so a change to one
 * has to suit both. Setters that affect the width also call updateGeometry, so that the layout
 * asks for the size again.
 */
#include "WidgetTitle.h"

#include "symbols/SymbolFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr double symbolSize = 12;
} // namespace

WidgetTitle::WidgetTitle(const QString& text, std::optional<QString> symbol, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_text(text), m_symbol(std::move(symbol))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void WidgetTitle::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void WidgetTitle::setSymbol(std::optional<QString> symbol)
{
    m_symbol = std::move(symbol);
    updateGeometry();
    update();
}

void WidgetTitle::setAccent(const QColor& accent)
{
    m_accent = accent;
    update();
}

// Without an accent of its own the title follows the palette's highlight colour, which is looked
// up anew on each call.
QColor WidgetTitle::accent() const { return m_accent.value_or(palette().color(QPalette::Highlight)); }

// Starts from the widget's inherited font, so the family follows the parent while size, weight and
// spacing are fixed.
QFont WidgetTitle::titleFont() const
{
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return f;
}

QSize WidgetTitle::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    double w = metrics.horizontalAdvance(shownText());
    if (m_symbol)
        w += symbolSize + symbolGap;
    // Rounded up because the size is whole pixels: a text 40.3 wide without a symbol asks for 41,
    // where 40 would make paintEvent elide it at its own preferred width.
    return {int(std::ceil(w)), int(std::ceil(std::max(metrics.height(), symbolSize)))};
}

// A minimum width of 0 lets a layout squeeze the title, which is then elided; the height is kept.
QSize WidgetTitle::minimumSizeHint() const { return {0, sizeHint().height()}; }

void WidgetTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    double x = 0;
    if (m_symbol) {
        SymbolFont::draw(painter, QRectF(0, 0, symbolSize, height()), *m_symbol, accent(),
                         symbolSize, Qt::AlignLeft | Qt::AlignVCenter);
        // Matches the width that sizeHint adds for the symbol, so the text starts after the gap.
        x = symbolSize + symbolGap;
    }
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.6f);
    const QFont f = titleFont();
    painter.setFont(f);
    painter.setPen(secondary);
    const QFontMetricsF metrics(f);
    const QRectF area(x, 0, width() - x, height());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(shownText(), Qt::ElideRight, area.width()));
}

AccessibleNode WidgetTitle::describe() const
{
    // Carries m_text itself rather than the shownText that is drawn, and leaves out the symbol and
    // any eliding.
    return AccessibleNode::text(m_text);
}
