#pragma once

#include "MonitorView.h"

/// The network widget: download and upload rates and, when "history" is on, both histories on
/// one common scale.
class NetworkView final : public MonitorView {
    Q_OBJECT
public:
    NetworkView(WidgetModelPtr model, SystemMonitor& monitor, const QColor& accent,
                QWidget* parent = nullptr);

    AccessibleNode describe() const override;

protected:
    bool differs(const SystemStats& before, const SystemStats& after) const override;
    void paintContent(QPainter& painter, const QRectF& body) override;

private:
    bool history() const;
};
