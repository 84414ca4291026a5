#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type

#include <QWidget>

class DragRegionView;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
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

    DragRegionView* m_capsule = nullptr;        // child; none for zones
    ResizeGrip* m_grip = nullptr;               // child
    QGraphicsOpacityEffect* m_fade = nullptr;   // owned by this widget
    QPropertyAnimation* m_animation = nullptr;  // child
    bool m_shown = false;
};
