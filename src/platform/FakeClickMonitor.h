#pragma once

#include "GlobalClickMonitor.h"

/// A monitor that tests press.
class FakeClickMonitor final : public GlobalClickMonitor {
    Q_OBJECT
public:
    using GlobalClickMonitor::GlobalClickMonitor;
    bool start() override { return m_running = true; }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    /// Reports a press while running, as the real monitor would.
    void press(int clickCount, QPointF location)
    {
        if (m_running)
            Q_EMIT leftMouseDown(clickCount, location);
    }

private:
    bool m_running = false;
};
