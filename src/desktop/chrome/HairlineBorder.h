#pragma once

#include <QWidget>

/// The inner border along the widget's rounded rectangle, 0.75 points wide in the primary text
/// colour at 0.12 opacity, drawn over the content. It never takes the mouse.
class HairlineBorder final : public QWidget {
    Q_OBJECT
public:
    explicit HairlineBorder(QWidget* parent = nullptr);
    void setRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius = 22;
};
