#pragma once

#include <QAbstractNativeEventFilter>
#include <QSet>

/// Keeps the window manager's "demands attention" state off the windows it is given. A window
/// manager with focus-stealing prevention flags a window that is mapped or raised without
/// being allowed the focus (KWin does it for every panel, since panels map without activating
/// and never take the focus on their own); a panel never needs the user's attention, and the
/// flag makes window lists and pagers blink. Each time the state appears, the window asks for
/// it to be removed. Does nothing when the program does not run on X11.
class AttentionRefusal final : public QAbstractNativeEventFilter {
public:
    /// The one refusal of the process, made on first use on the main thread.
    static AttentionRefusal& shared();
    ~AttentionRefusal() override;

    void add(quint64 window);
    void remove(quint64 window);
    /// Asks for the state to be removed now if the window carries it.
    void check(quint64 window);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    AttentionRefusal();

    QSet<quint32> m_windows;
    quint32 m_stateAtom = 0;
};
