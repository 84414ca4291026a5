/*
 * A button that draws itself entirely: set() stores the texts and symbol, the enter and leave
 * events track the pointer, and paintEvent() lays everything out from the current size.
 */
#include "MenuRow.h"

#include "SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

MenuRow::MenuRow(const TrayPalette& palette, QWidget* parent)
    : QAbstractButton(parent), m_palette(palette)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void MenuRow::set(const QString& title, const QString& symbol, const QString& hint)
{
    setText(title);
    setAccessibleName(title);
    m_symbol = symbol;
    m_hint = hint;
    update();
}

QSize MenuRow::sizeHint() const { return {240, 6 + 18 + 6}; }

void MenuRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MenuRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void MenuRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hovered || isDown()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 7, 7);
        QColor fill = m_palette.primary;
        // Pressing shows the stronger fill even without the pointer over the row, as when the
        // space bar is used.
        fill.setAlphaF(isDown() ? 0.14f : 0.08f);
        p.fillPath(shape, fill);
    }
    const int h = height();
    p.drawPixmap(QPoint(8 + 1, (h - 16) / 2), SymbolGlyph::pixmap(m_symbol, m_palette.accent, 16));
    int right = width() - 8;
    if (!m_hint.isEmpty()) {
        QFont hint = font();
        hint.setPixelSize(11);
        p.setFont(hint);
        p.setPen(m_palette.secondary);
        const int hw = QFontMetrics(hint).horizontalAdvance(m_hint);
        p.drawText(QRect(right - hw, 0, hw, h), Qt::AlignVCenter | Qt::AlignRight, m_hint);
        // The title gets what the hint leaves. In a row 290 wide, right starts at 282; a hint 60
        // wide moves it to 214, and with left at 34 the title has 180 pixels before it is cut with
        // an ellipsis.
        right -= hw + 8;
    }
    QFont title = font();
    title.setPixelSize(13);
    p.setFont(title);
    p.setPen(m_palette.primary);
    const int left = 8 + 18 + 8;
    const QString shown = QFontMetrics(title).elidedText(text(), Qt::ElideRight, right - left);
    p.drawText(QRect(left, 0, right - left, h), Qt::AlignVCenter | Qt::AlignLeft, shown);
}
