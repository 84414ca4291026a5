#pragma once

#include "ClickCounter.h"
#include "GlobalClickMonitor.h"

#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

/// Left-button presses anywhere, from XInput 2 raw events on the root window over a connection
/// of its own; presses on this program's own windows are left out.
class XInputClickMonitor final : public GlobalClickMonitor {
    Q_OBJECT
public:
    explicit XInputClickMonitor(QObject* parent = nullptr);
    ~XInputClickMonitor() override;

    bool start() override;
    void stop() override;
    bool isRunning() const override { return m_connection != nullptr; }

private:
    void readEvents();

    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    quint8 m_opcode = 0;
    quint32 m_root = 0;
    ClickCounter m_counter;
};
