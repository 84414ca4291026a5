#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

/// Whether a compositing manager runs on the display (some client owns the _NET_WM_CM_Sn
/// selection of the screen), followed as compositors come and go through the server's
/// selection-owner notifications. Never running when the program does not run on X11.
class CompositorWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    /// The one watch of the process, made on first use on the main thread.
    static CompositorWatch& shared();
    ~CompositorWatch() override;

    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void runningChanged(bool running);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    CompositorWatch();
    void setRunning(bool running);

    quint32 m_selection = 0; // the _NET_WM_CM_Sn atom
    int m_xfixesEvent = -1;  // the XFixes extension's first event number
    bool m_running = false;
};
