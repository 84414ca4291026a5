/*
 * Draws a large switch from the state that set() last gave it. A click does not change that state
 * here: whoever handles the click calls set() again, which stores the values and asks for a
 * repaint.
 */
#include "BigToggle.h"

#include "SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

BigToggle::BigToggle(const TrayPalette& palette, QWidget* parent)
    : QAbstractButton(parent), m_palette(palette)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BigToggle::set(const QString& title, const QString& symbol, bool on, const QString& hint)
{
    setText(title);
    setAccessibleName(title);
    m_symbol = symbol;
    m_on = on;
    m_hint = hint;
    update();
}

// The heights add up to 75 and repeat the steps of paintEvent(), so a change to one needs the same
// change in the other.
QSize BigToggle::sizeHint() const
{
    // Symbol 16, title 11, hint 9 with their line heights, 10 of padding above and below.
    return {120, 10 + 22 + 4 + 15 + 2 + 12 + 10};
}

void BigToggle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    QColor fill = m_on ? m_palette.accent : m_palette.quaternaryFill;
    if (isDown())
        fill = fill.darker(115);
    p.fillPath(shape, fill);

    const QColor content = m_on ? QColor(Qt::white) : m_palette.primary;
    QColor hintColour = m_on ? QColor(255, 255, 255, 178) : m_palette.secondary;
    const int w = width();
    // From here y runs down the column: symbol at 10, title at 36, hint at 53 to 65, which leaves
    // 10 below at the hinted height of 75.
    int y = 10;
    p.drawPixmap(QPoint((w - 22) / 2, y), SymbolGlyph::pixmap(m_symbol, content, 22));
    y += 22 + 4;
    QFont title = font();
    title.setPixelSize(11);
    title.setWeight(QFont::DemiBold);
    p.setFont(title);
    p.setPen(content);
    p.drawText(QRect(4, y, w - 8, 15), Qt::AlignCenter, text());
    y += 15 + 2;
    QFont hint = font();
    hint.setPixelSize(9);
    p.setFont(hint);
    p.setPen(hintColour);
    p.drawText(QRect(4, y, w - 8, 12), Qt::AlignCenter, m_hint);
}
