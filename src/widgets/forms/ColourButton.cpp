/*
 * Draws a tool button as a colour well and keeps its colour as a string. A click runs pick(),
 * which hands a valid result to choose(); that stores it through setColour() and then emits
 * chosen. Code that only shows a value calls setColour(), which emits nothing.
 */
#include "ColourButton.h"

#include "Colour.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

ColourButton::ColourButton(QWidget* parent) : QToolButton(parent)
{
    setFixedSize(44, 24);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &ColourButton::pick);
}

void ColourButton::setColour(const QString& hex)
{
    // Parsing and formatting again brings different spellings of a colour to one form, so the
    // comparison below sees them as equal.
    const QString shown = formatColour(parseColour(hex));
    if (shown == m_hex)
        return;
    m_hex = shown;
    setToolTip(m_hex);
    update();
}

void ColourButton::choose(const QColor& colour)
{
    if (!colour.isValid())
        return;
    const QString hex = formatColour(Rgb{colour.redF(), colour.greenF(), colour.blueF()});
    setColour(hex);
    // Emitted after setColour(), so a listener calling colour() already gets the new value.
    Q_EMIT chosen(hex);
}

void ColourButton::pick()
{
    const QColor current(m_hex);
    const QColor picked = QColorDialog::getColor(current, this, tr("Color"));
    // A cancelled dialog returns an invalid colour, which leaves everything as it was.
    if (picked.isValid())
        choose(picked);
}

void ColourButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Text and icon are cleared so that the style draws only the button's frame under the well.
    option.text.clear();
    option.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, option);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF well = QRectF(rect()).adjusted(5, 5, -5, -5);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(QColor(m_hex));
    p.drawRoundedRect(well, 3, 3);
}
