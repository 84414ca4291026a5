#pragma once

#include "ClickCounter.h"
#include "GlobalClickMonitor.h"

#include <QAbstractNativeEventFilter>

/// Left-button presses anywhere, from XInput 2 raw events on the root window, selected on Qt's
/// own connection and read from its event stream. Presses that the server gives to this
/// program's own windows are left out; the rest are reported in logical coordinates whatever
/// the screens' scale.
class XInputClickMonitor final : public GlobalClickMonitor, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit XInputClickMonitor(QObject* parent = nullptr);
    ~XInputClickMonitor() override;

    bool start() override;
    void stop() override;
    bool isRunning() const override { return m_running; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void select(bool on);
    void pressed(quint32 time);

    bool m_running = false;
    quint8 m_opcode = 0;
    quint32 m_root = 0;
    ClickCounter m_counter;
};
