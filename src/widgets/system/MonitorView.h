#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "SystemStats.h"
#include "WidgetModel.h"

#include <QWidget>

#include <memory>
#include <optional>

class OnScreen;
class SystemMonitor;
class WidgetTitle;

/// The common part of the views of the system monitor's figures: it holds the monitor while
/// on screen (as a GPU user when asked to), repaints when a figure the view shows changed, and
/// gives the colours the host hands down.
class MonitorView : public QWidget, public DescribedView {
    Q_OBJECT
public:
    ~MonitorView() override;

    const WidgetModelPtr& model() const { return m_model; }
    SystemMonitor& monitor() const { return m_monitor; }
    /// Whether this view holds the monitor now.
    bool holdsMonitor() const { return m_holding; }
    /// Paints so far, for tests of "no redraw without a change".
    int paintCount() const { return m_paints; }
    /// The area the last paint covered, for the same tests.
    QRect lastPaintArea() const { return m_lastPaintArea; }

protected:
    MonitorView(WidgetModelPtr model, SystemMonitor& monitor, bool gpu, const QColor& accent,
                QWidget* parent);

    /// Whether a new set of figures changes what this view draws.
    virtual bool differs(const SystemStats& before, const SystemStats& after) const = 0;
    /// The part of the view a new set of figures changes: all of it when it `differs`, unless
    /// a view knows better.
    virtual QRect changedArea(const SystemStats& before, const SystemStats& after) const;
    /// Where the content goes: below the title row, when there is one.
    QRectF body() const;
    virtual void paintContent(QPainter& painter, const QRectF& body) = 0;

    const SystemStats& stats() const;
    /// The received and sent rates as drawn, for the views that show them.
    QList<AccessibleNode> describeRates() const;
    QColor accent() const;
    bool isDark() const;
    QColor primaryText() const;
    QColor secondaryText() const;
    /// Shows the title row with `text` and `symbol`, or none.
    void setTitle(const std::optional<QString>& text, const QString& symbol = {});

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onScreenChanged(bool on);

    WidgetModelPtr m_model;
    SystemMonitor& m_monitor;
    const bool m_gpu;
    const QColor m_accent;
    bool m_holding = false;
    SystemStats m_drawn;
    int m_paints = 0;
    QRect m_lastPaintArea;
    WidgetTitle* m_title = nullptr;       // child
    std::unique_ptr<OnScreen> m_onScreen; // last: reports "off" while the rest still exists
};
