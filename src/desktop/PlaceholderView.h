#pragma once

#include <QWidget>

#include <memory>

class WidgetModel;

/// What a widget shows until its kind has content of its own: the kind's symbol name and the
/// widget's title, on the chrome's background (or a plain rounded one of its own when alone).
class PlaceholderView final : public QWidget {
    Q_OBJECT
public:
    PlaceholderView(std::shared_ptr<WidgetModel> model, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<WidgetModel> m_model;
};
