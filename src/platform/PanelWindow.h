#pragma once

#include "CodableRect.h"

#include <QWidget>

/// A frameless, translucent top-level window that stands on the desktop: below every ordinary
/// window (or above them when floating), on every workspace, outside the taskbar and pager,
/// never taking focus unless asked to. Frames are in global coordinates (origin bottom left,
/// y up). `exposedChanged` tells whether any part of it can be seen.
class PanelWindow : public QWidget {
    Q_OBJECT
public:
    explicit PanelWindow(bool acceptsFocus, QWidget* parent = nullptr);
    ~PanelWindow() override;

    CodableRect frame() const;
    void setFrame(const CodableRect& frame);

    bool isFloating() const { return m_floating; }
    void setFloating(bool floating);
    bool clickThrough() const { return m_clickThrough; }
    /// Lets every click pass to what lies below.
    void setClickThrough(bool on);

    /// Maps the window when it is not mapped, then puts it in front of the panels of its level.
    void orderFront();
    void orderOut();
    bool isExposed() const { return m_exposed; }

    /// The first screen's height the frames are flipped against; the real screen's unless set.
    static double flipHeight();

Q_SIGNALS:
    void exposedChanged(bool exposed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyFlags();
    void watchCovered();
    void updateExposed();
    QList<QByteArray> wantedStates() const;
    void ensureDesktopStates();

    const bool m_acceptsFocus;
    bool m_floating = false;
    bool m_clickThrough = false;
    bool m_exposed = false;
    bool m_covered = false;
};
