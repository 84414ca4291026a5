/*
 * The button paints itself from its look, the hover flag and the pressed state, leaving click
 * handling to QAbstractButton. sizeHint and paintEvent share labelFont, so the measured text is
 * the text drawn.
 */
#include "PillButton.h"

#include "symbols/SymbolFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

PillButton::PillButton(const QString& text, Look look, QWidget* parent)
    : QAbstractButton(parent), m_look(look)
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

PillButton* PillButton::symbol(const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new PillButton(QString(), Look::symbolOnly, parent);
    button->m_symbol = symbol;
    button->setToolTip(help);
    // The constructor was given an empty text and so set an empty accessible name; the help text
    // takes its place.
    button->setAccessibleName(help);
    return button;
}

QFont PillButton::labelFont() const
{
    QFont f = font();
    f.setPixelSize(11);
    f.setWeight(QFont::Medium);
    return f;
}

QSize PillButton::sizeHint() const
{
    if (m_look == Look::symbolOnly)
        return {20, 20};
    const QFontMetricsF metrics(labelFont());
    // Rounded up so a fractional width does not cut the label: 52.3 becomes 53, plus 10 on each
    // side makes 73.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 20,
            int(std::ceil(metrics.height())) + 8};
}

void PillButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PillButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PillButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    const QColor accent = palette().color(QPalette::Highlight);
    const bool pressed = isDown();
    if (m_look == Look::symbolOnly) {
        QColor colour = ink;
        colour.setAlphaF(m_hovered || pressed ? 0.95f : 0.6f);
        SymbolFont::draw(painter, rect(), m_symbol, colour, 14);
        return;
    }
    QPainterPath pill;
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height makes the ends semicircles: a 21 high button has an area 20 high
    // and a radius of 10.
    pill.addRoundedRect(area, area.height() / 2, area.height() / 2);
    QColor fill;
    QColor label;
    if (m_look == Look::prominent) {
        fill = accent;
        if (m_hovered)
            fill = fill.lighter(112);
        // Applied on top of the hover tint, so a pressed button under the pointer ends near the
        // plain accent, at about 112 / 115 of its brightness.
        if (pressed)
            fill = fill.darker(115);
        label = Qt::white;
    } else {
        fill = ink;
        // Here pressed replaces the hover strength instead of adding to it.
        fill.setAlphaF(pressed ? 0.22f : m_hovered ? 0.16f : 0.1f);
        label = ink;
    }
    if (!isEnabled()) {
        // Done after the look is chosen so both pills fade alike; the fill keeps its relative
        // strength, for example 0.1 becomes 0.05.
        fill.setAlphaF(fill.alphaF() * 0.5f);
        label.setAlphaF(0.5f);
    }
    painter.fillPath(pill, fill);
    painter.setFont(labelFont());
    painter.setPen(label);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
