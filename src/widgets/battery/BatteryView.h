#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "SystemStats.h"
#include "WidgetModel.h"

#include <QWidget>

class SystemMonitor;

/// The battery: a ring gauge with the charge, and the time left; "On power adapter" on a
/// machine without a battery. It holds the system monitor only while it is on screen and
/// repaints only when a figure it shows changed.
class BatteryView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    BatteryView(WidgetModelPtr model, const QColor& accent, QWidget* parent = nullptr);
    BatteryView(WidgetModelPtr model, const QColor& accent, SystemMonitor& monitor,
                QWidget* parent);
    ~BatteryView() override;

    bool isHoldingMonitor() const { return m_holding; }

    /// The charge and the status line as drawn, or "On power adapter".
    AccessibleNode describe() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Shown {
        std::optional<double> battery;
        bool charging = false;
        double secondsLeft = -1;
        bool operator==(const Shown&) const = default;
    };
    void reevaluate();
    void take(const SystemStats& stats);

    WidgetModelPtr m_model;
    QColor m_accent;
    SystemMonitor& m_monitor;
    bool m_holding = false;
    Shown m_shown;
};
