#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type

#include <QColor>
#include <QWidget>

class ChromeButton;
class DragRegionView;
class ResizeGrip;

/// What every widget shows in edit mode, locked or not: an accent wash with a dashed border,
/// the kind's symbol, the title and the size in the middle, the buttons "Configure widget",
/// "Duplicate widget" and "Remove widget" at the top and the resize grip at the bottom right.
/// The whole surface moves the widget; the wash grows stronger while it is dragged.
class EditOverlay final : public QWidget {
    Q_OBJECT
public:
    EditOverlay(const WidgetModelPtr& model, QWidget* parent = nullptr);

    void setRadius(double radius);
    void setAccent(const QColor& accent);
    bool isDragging() const { return m_dragging; }
    /// The wash's opacity: 0.16 while dragged, else 0.08.
    double fillOpacity() const { return m_dragging ? 0.16 : 0.08; }
    /// The size text: width " × " height, whole points.
    static QString sizeText(const QSize& size);

    DragRegionView* moveRegion() const { return m_region; }
    ResizeGrip* grip() const { return m_grip; }
    ChromeButton* configureButton() const { return m_configure; }
    ChromeButton* duplicateButton() const { return m_duplicate; }
    ChromeButton* removeButton() const { return m_remove; }

Q_SIGNALS:
    void configureClicked();
    void duplicateClicked();
    void removeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setDragging(bool dragging);

    WidgetModelPtr m_model; // shared with the host
    double m_radius = 22;
    QColor m_accent = QColor(10, 132, 255);
    bool m_dragging = false;
    DragRegionView* m_region = nullptr; // children
    ResizeGrip* m_grip = nullptr;
    ChromeButton* m_configure = nullptr;
    ChromeButton* m_duplicate = nullptr;
    ChromeButton* m_remove = nullptr;
};
