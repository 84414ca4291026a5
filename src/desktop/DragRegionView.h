#pragma once

#include "CodableRect.h"
#include "WindowTracker.h"

#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>

class WidgetModel;
class WidgetPanel;

/// A region of a widget panel that moves or resizes the panel with the mouse: snapping to the
/// grid and to magnetic edges while the mouse moves, kept on screen, and the widget's frame
/// written once, at release. A release before the drag started counts as a click.
/// Control-click opens the context menu instead, as a right click does.
/// A drag that loses its region (hidden, destroyed) or its release (a grab taken elsewhere)
/// ends without writing anything: the cursor is restored and the panel returns to the widget's
/// frame.
class DragRegionView final : public QWidget {
    Q_OBJECT
public:
    explicit DragRegionView(QWidget* parent = nullptr);
    ~DragRegionView() override;

    void setModel(const std::weak_ptr<WidgetModel>& model) { m_model = model; }
    void setMode(WindowTracker::Mode mode);
    WindowTracker::Mode mode() const { return m_mode; }
    void setThreshold(double threshold) { m_threshold = threshold; }
    void setOnActive(std::function<void(bool)> onActive) { m_onActive = std::move(onActive); }
    void setOnClick(std::function<void(int)> onClick) { m_onClick = std::move(onClick); }

    /// Between a press and its release (or the end of the drag by other means).
    bool isTracking() const { return m_tracking; }
    /// Ends a drag in progress without writing the model: the cursor is restored, `onActive` is
    /// told false when the drag had started, and the panel goes back to the widget's frame.
    void cancel();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void begin(QMouseEvent* event, int clickCount);
    /// Leaves the tracking state: pops the drag cursor; true when a drag had started.
    bool stopTracking();
    WidgetPanel* panel() const;

    std::weak_ptr<WidgetModel> m_model;
    WindowTracker::Mode m_mode = WindowTracker::Mode::move;
    double m_threshold = 0;
    std::function<void(bool)> m_onActive;
    std::function<void(int)> m_onClick;

    // One tracking loop, from press to release.
    bool m_tracking = false;
    bool m_started = false;
    int m_clickCount = 0;
    QPointF m_start;
    CodableRect m_startFrame;
};
