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
    const QRectF area = QRectF(rect());
    // Inside the chrome the background is the theme's; on its own the view brings a plain one.
    if (!parentWidget() || parentWidget()->isWindow()) {
        QPainterPath shape;
        shape.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        painter.fillPath(shape, QColor(28, 28, 30, 215));
    }
    const QColor text = parentWidget() && !parentWidget()->isWindow()
        ? palette().color(QPalette::WindowText)
        : QColor(Qt::white);
    QColor secondary = text;
    secondary.setAlphaF(0.6f);
    // Clear of rounded corners, whatever padding the chrome gives this kind.
    const QRectF inner = area.adjusted(10, 8, -10, -8);

    QFont symbolFont = font();
    symbolFont.setPointSizeF(symbolFont.pointSizeF() * 0.9);
    painter.setFont(symbolFont);
    painter.setPen(secondary);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     Catalogue::kindSymbol(m_model->kind()));
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(text);
    painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, m_model->title());
}
