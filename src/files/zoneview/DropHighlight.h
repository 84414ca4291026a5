#pragma once

#include <QColor>
#include <QWidget>

/// Drawn over a whole zone while files are dragged over it: the accent at 0.12 opacity inside
/// a 2.5-point accent outline, with the theme's corner radius. Takes no input.
class DropHighlight final : public QWidget {
    Q_OBJECT
public:
    explicit DropHighlight(QWidget* parent = nullptr);

    void setAccent(const QColor& accent);
    void setRadius(double radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_accent;
    double m_radius = 22;
};
