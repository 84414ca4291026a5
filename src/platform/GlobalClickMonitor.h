#pragma once

#include <QObject>
#include <QPointF>

/// Watches left-button presses that go to other programs' windows (or to the bare desktop).
/// Costs nothing while stopped.
class GlobalClickMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    /// False when the windowing system offers no such watch.
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

Q_SIGNALS:
    /// `location` in global coordinates (origin bottom left, y up); `clickCount` 2 for the
    /// second press of a double-click.
    void leftMouseDown(int clickCount, QPointF location);
};
