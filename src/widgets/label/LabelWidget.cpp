/*
 * Draws one piece of text over the whole widget, reading the model afresh at each paint instead of
 * keeping copies. A configuration change only schedules a repaint; paintEvent then takes the
 * configured font, has LabelStyle shrink it to the widget's current size, and draws.
 */
#include "LabelWidget.h"

#include "LabelStyle.h"
#include "textkinds/ContentLook.h"

#include <QPainter>

namespace {
const QString textKey = QStringLiteral("text");
} // namespace

LabelWidget::LabelWidget(WidgetModelPtr model, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model))
{
    connect(m_model.get(), &WidgetModel::configChanged, this, qOverload<>(&QWidget::update));
}

QString LabelWidget::shownText() const
{
    return m_model->text(textKey, QStringLiteral("Label"));
}

AccessibleNode LabelWidget::describe() const
{
    return AccessibleNode::text(shownText());
}

QFont LabelWidget::labelFont() const
{
    const double pixels = m_model->clampedNumber(QStringLiteral("size"), 40, 6, 400);
    return ContentLook::font(
        this, pixels,
        LabelStyle::weight(m_model->text(QStringLiteral("weight"), QStringLiteral("bold"))));
}

QColor LabelWidget::textColour() const
{
    // An empty colour entry follows ContentLook's primary colour for this widget.
    return LabelStyle::colour(m_model->text(QStringLiteral("colorHex")),
                              ContentLook::primary(this));
}

Qt::Alignment LabelWidget::textAlignment() const
{
    return LabelStyle::alignment(m_model->text(QStringLiteral("align")));
}

double LabelWidget::drawnPixels() const
{
    const QFont font = labelFont();
    return LabelStyle::fittedPixels(shownText(), font, QSizeF(size()), font.pixelSize());
}

void LabelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = labelFont();
    // Fitting may return a fraction such as 8.6 while QFont takes whole pixels; truncating gives
    // the size that fits() measured, and QFont needs a pixel size above zero.
    font.setPixelSize(std::max(1, int(drawnPixels())));
    painter.setFont(font);
    painter.setPen(textColour());
    painter.drawText(QRectF(rect()), int(textAlignment()) | Qt::TextWordWrap, shownText());
}
