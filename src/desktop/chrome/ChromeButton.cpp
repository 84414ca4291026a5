/*
 * Draws a round button by hand: a disc, a thin outline and one symbol, in colours chosen from the
 * palette. Hover changes only set a flag and ask for a repaint.
 */
#include "ChromeButton.h"

#include "symbols/SymbolFont.h"

#include <QPainter>

ChromeButton::ChromeButton(const QString& symbol, const QString& help, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    setToolTip(help);
    // The symbol is only painted, so the help text also serves as the name.
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
}

void ChromeButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ChromeButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ChromeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    // Light text implies a dark theme.
    const bool dark = text.lightness() > 128;
    QColor disc = dark ? QColor(58, 58, 64, 230) : QColor(252, 252, 254, 235);
    if (m_hovered || isDown())
        disc = dark ? disc.lighter(135) : disc.darker(110);
    painter.setPen(QPen(QColor(dark ? 255 : 0, dark ? 255 : 0, dark ? 255 : 0, 40), 0.75));
    painter.setBrush(disc);
    // The half-pixel inset leaves room for the outer half of the 0.75 pen.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    SymbolFont::draw(painter, rect(), m_symbol, text, 15);
}
