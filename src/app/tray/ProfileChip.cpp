/*
 * Draws a profile as a clickable capsule; sizeHint and paintEvent share the padding constants and
 * labelFont, so the label is measured as it is drawn.
 */
#include "ProfileChip.h"

#include "SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int padX = 10, padY = 5, glyph = 12, space = 4;
}

ProfileChip::ProfileChip(const TrayPalette& palette, const QString& symbol, const QString& name,
                         bool active, QWidget* parent)
    : QAbstractButton(parent), m_palette(palette), m_symbol(symbol), m_active(active)
{
    setText(name);
    setAccessibleName(name);
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
}

QFont ProfileChip::labelFont() const
{
    QFont f = font();
    f.setPixelSize(11);
    f.setWeight(QFont::Medium);
    return f;
}

QSize ProfileChip::sizeHint() const
{
    // A label 40 wide and 13 high asks for 10 + 12 + 4 + 40 + 10 = 76 by 5 + 13 + 5 = 23.
    const QFontMetrics m(labelFont());
    return {padX + glyph + space + m.horizontalAdvance(text()) + padX,
            padY + std::max(glyph, m.height()) + padY};
}

void ProfileChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    const QRectF r(rect());
    // Half the height as radius makes both ends semicircles.
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, m_active ? m_palette.accent : m_palette.quaternaryFill);
    // Symbol and label share one colour: white on the accent, otherwise the palette's primary.
    const QColor content = m_active ? QColor(Qt::white) : m_palette.primary;
    p.drawPixmap(QPoint(padX, (height() - glyph) / 2),
                 SymbolGlyph::pixmap(m_symbol, content, glyph));
    p.setFont(labelFont());
    p.setPen(content);
    p.drawText(QRect(padX + glyph + space, 0, width() - padX * 2 - glyph - space, height()),
               Qt::AlignVCenter | Qt::AlignLeft, text());
}
