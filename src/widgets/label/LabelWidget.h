#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "WidgetModel.h"

#include <QWidget>

/// The text label: the "text" entry filling the widget at its size, weight, alignment and
/// colour, shrinking to as little as a fifth of its size to fit.
class LabelWidget final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    explicit LabelWidget(WidgetModelPtr model, QWidget* parent = nullptr);

    QString shownText() const;
    /// The size the text is drawn at now (after fitting).
    double drawnPixels() const;
    /// The font the text is drawn in, before fitting.
    QFont labelFont() const;
    QColor textColour() const;
    Qt::Alignment textAlignment() const;

    /// The text.
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetModelPtr m_model; // shared with the store
};
