/*
 * Draws one symbol as a button and derives its tooltip and accessible name from that symbol, so
 * the three change together in setSymbol. Entering and leaving only flip the hover flag that
 * painting reads.
 */
#include "HeaderButton.h"

#include "ZoneViewRules.h"
#include "symbols/SymbolFont.h"

#include <QPainter>

HeaderButton::HeaderButton(const QString& symbol, QWidget* parent) : QAbstractButton(parent)
{
    // A click on the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setSymbol(symbol);
}

void HeaderButton::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    const QString label = ZoneViewRules::buttonLabel(symbol);
    setAccessibleName(label);
    setToolTip(label);
    update();
}

void HeaderButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Being pressed counts like hovering, so the symbol stays in the stronger colour while held
    // down.
    const QColor colour =
        palette().color(m_hovered || isDown() ? QPalette::WindowText : QPalette::PlaceholderText);
    SymbolFont::draw(painter, QRectF(rect()), m_symbol, colour, 15);
}

void HeaderButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HeaderButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
