#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type

#include <QWidget>

class DragRegionView;
class QVariantAnimation;
class ResizeGrip;

/// The handles shown while the pointer is over a widget outside edit mode: a grip capsule at
/// the top that moves the widget ("Drag to move"), and the subtle resize grip at the bottom
/// right. Zones have their own draggable header and get only the grip. The handles fade in and
/// out; only they take the mouse, the rest of the widget stays usable.
class HoverHandles final : public QWidget {
    Q_OBJECT
public:
    HoverHandles(const WidgetModelPtr& model, QWidget* parent = nullptr);

    /// Whether a kind gets the capsule (every kind but `zone`).
    static bool hasCapsule(WidgetKind kind);

    /// Fades in (true) or out (false).
    void setShown(bool shown);
    /// The state asked for last, whatever the fade is doing.
    bool isShown() const { return m_shown; }
    double opacity() const { return m_opacity; }

    DragRegionView* capsuleRegion() const { return m_capsule; }
    ResizeGrip* grip() const { return m_grip; }
    void setAccent(const QColor& accent);

    static constexpr double capsuleWidth = 36;
    static constexpr double capsuleHeight = 5;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect capsuleArea() const;

    void setOpacity(double opacity);

    DragRegionView* m_capsule = nullptr;      // child; none for zones
    ResizeGrip* m_grip = nullptr;             // child
    QVariantAnimation* m_animation = nullptr; // child
    double m_opacity = 0;                     // of the fade, drawn by hand: a graphics effect
                                              // would misplace a masked widget's pixels
    bool m_shown = false;
};
