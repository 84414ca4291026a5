#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type

#include <QColor>
#include <QWidget>

class DragRegionView;

/// The corner handle that resizes a widget: a resize drag region with the help "Drag to
/// resize". Not subtle (edit mode): a white diagonal arrow on a 22-point accent circle. Subtle
/// (hover): a small arrow in the secondary colour on a 16-point circle of thin material.
class ResizeGrip final : public QWidget {
    Q_OBJECT
public:
    ResizeGrip(const WidgetModelPtr& model, bool subtle, QWidget* parent = nullptr);

    static constexpr double padding = 4;
    /// The side of the square the grip takes, padding included.
    static int sideFor(bool subtle);

    bool isSubtle() const { return m_subtle; }
    void setAccent(const QColor& accent);
    /// Drawn at this opacity (the hover handles fade it).
    void setOpacity(double opacity);
    DragRegionView* region() const { return m_region; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const bool m_subtle;
    QColor m_accent = QColor(10, 132, 255);
    double m_opacity = 1;
    DragRegionView* m_region = nullptr; // child
};
