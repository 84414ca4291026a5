#pragma once

#include <QWidget>

/// The inner border along the widget's rounded rectangle, 0.75 points wide in the primary text
/// colour at 0.12 opacity, drawn over the content; while the widget has the keyboard, a 2-point
/// focus ring in the accent colour instead. It never takes the mouse.
class HairlineBorder final : public QWidget {
    Q_OBJECT
public:
    explicit HairlineBorder(QWidget* parent = nullptr);
    void setRadius(double radius);
    /// The focus ring's colour; invalid for none.
    void setFocusRing(const QColor& colour);
    QColor focusRing() const { return m_ring; }
    /// Whether the theme asks for the hairline.
    void setHairline(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius = 22;
    QColor m_ring;
    bool m_hairline = true;
};
