#pragma once

#include "MonitorView.h"

/// The GPU widget: utilisation in large figures, graphics memory beside it, and the history
/// below; "Reading GPU…" until the first graphics sample, "No GPU found" when it found none.
class GpuView final : public MonitorView {
    Q_OBJECT
public:
    GpuView(WidgetModelPtr model, SystemMonitor& monitor, const QColor& accent,
            QWidget* parent = nullptr);

    static QString readingText() { return QStringLiteral("Reading GPU…"); }
    static QString noGpuText() { return QStringLiteral("No GPU found"); }
    /// The text shown in place of the figures; empty while figures are shown.
    QString statusText() const;

    AccessibleNode describe() const override;

protected:
    bool differs(const SystemStats& before, const SystemStats& after) const override;
    void paintContent(QPainter& painter, const QRectF& body) override;
};
