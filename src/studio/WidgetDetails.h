#pragma once

#include "WidgetModel.h"

#include <QWidget>

class Studio;

/// The inspector of one widget: header with "Locate", the kind's form, "Look", "Placement",
/// "Duplicate" and "Remove Widget".
class WidgetDetails final : public QWidget {
    Q_OBJECT
public:
    WidgetDetails(Studio& studio, WidgetModelPtr model, QWidget* parent = nullptr);

    const WidgetModelPtr& model() const { return m_model; }

private:
    WidgetModelPtr m_model;
};
