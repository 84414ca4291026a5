#include "PlaceholderView.h"

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "Catalogue.h"
#include "WidgetModel.h"

#include <QPainter>
#include <QPainterPath>

PlaceholderView::PlaceholderView(std::shared_ptr<WidgetModel> model, QWidget* parent)
    : QWidget(parent), m_model(std::move(model))
{
    // The title can change with the configuration.
    connect(m_model.get(), &WidgetModel::configChanged, this, [this] { update(); });
}

void PlaceholderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(area, 18, 18);
    painter.fillPath(shape, QColor(28, 28, 30, 215));
    painter.setPen(QColor(255, 255, 255, 40));
    painter.drawPath(shape);

    const QRectF inner = area.adjusted(14, 12, -14, -12);
    QFont symbolFont = font();
    symbolFont.setPointSizeF(symbolFont.pointSizeF() * 0.9);
    painter.setFont(symbolFont);
    painter.setPen(QColor(255, 255, 255, 150));
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     Catalogue::kindSymbol(m_model->kind()));
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, m_model->title());
}
