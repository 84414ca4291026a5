#pragma once

#include <QObject>
#include <QTimer>

/// Whether the compositor has stopped answering a surface's frame callbacks. sway sends a
/// frame's done only to surfaces it shows: a layer panel under a fullscreen window (or on an
/// output that is off) is asked for no more frames, and nothing else tells a client so. A
/// frame asked for and not answered within `limit` makes the surface silent; the answer that
/// comes once it is shown again ends that.
class FrameSilence final : public QObject {
    Q_OBJECT
public:
    explicit FrameSilence(int limitMs, QObject* parent = nullptr);

    /// A frame was asked for (a commit with a frame callback).
    void asked();
    /// The frame asked for came (or the surface that asked is gone).
    void answered();
    bool isSilent() const { return m_silent; }

Q_SIGNALS:
    void silentChanged(bool silent);

private:
    void setSilent(bool silent);

    QTimer m_timer;
    bool m_silent = false;
};
