#pragma once

#include "CodableRect.h"

#include <QRegion>
#include <QWidget>

#include <memory>

class LayerSurface;

/// A frameless, translucent top-level window that stands on the desktop: below every ordinary
/// window (or above them when floating), on every workspace, outside the taskbar and pager.
/// Frames are in global coordinates (origin bottom left, y up). `exposedChanged` tells whether
/// any part of it can be seen.
///
/// The keyboard comes on demand: a click never moves the focus by itself; a left press that
/// `wantsKeyboard` accepts (any press when `keyboardOnAnyClick`) gives this window the keyboard
/// at once, without raising it out of its layer, and Escape or a press on another panel that
/// does not want it gives the keyboard back to the window that had it. Key presses are offered
/// to `handleKeyFirst` before any child sees them.
///
/// Where the compositor ignores X11's below state but offers layer-shell (wlroots compositors),
/// the window is never mapped on X11: it is shown as a layer surface at the same place, fed the
/// surface's input as Qt events. Nothing outside this class tells the two apart.
class PanelWindow : public QWidget {
    Q_OBJECT
public:
    explicit PanelWindow(bool keyboardOnAnyClick, QWidget* parent = nullptr);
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

    /// Takes the keyboard now; `time` is the server time of the event that asked for it.
    void takeKeyboard(quint32 time);
    /// Hands the keyboard back to the window that had it before this one took it.
    void giveKeyboardBack(quint32 time);
    bool hasKeyboard() const { return isActiveWindow(); }
    /// The window the keyboard goes back to (0: wherever the pointer is).
    quint64 keyboardReturnsTo() const { return m_returnFocusTo; }

    /// The layer surface showing this window, where panels are layer surfaces; else nullptr.
    LayerSurface* layerSurface() const { return m_layer.get(); }

    /// Asks for room around the visible frame for a shadow the window draws itself. The room
    /// is given only while a compositor runs (without one it would show as an opaque band);
    /// it takes no input, and `frame` stays the visible frame.
    void setShadowMargin(int margin);
    /// The margin in effect now.
    int margin() const { return m_margin; }
    /// The visible frame in window coordinates.
    QRect contentRect() const;
    /// Asks a compositor that offers it to blur what lies behind this region of the visible
    /// frame (its own coordinates); empty for none.
    void setBlurBehind(const QRegion& region);

Q_SIGNALS:
    void exposedChanged(bool exposed);
    /// The margin in effect changed (a compositor came or went, or another was asked for).
    void marginChanged(int margin);

protected:
    /// The height `frame` and `setFrame` flip against, asked at each call: the first screen's.
    virtual double frameFlipHeight() const { return flipHeight(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    /// Whether a left press at `position` (window coordinates) asks for the keyboard.
    virtual bool wantsKeyboard(QPoint position) const;
    /// Offered every key press before the focused child; true when consumed.
    virtual bool handleKeyFirst(QKeyEvent* event);

private:
    void applyFlags();
    void watchCovered();
    void updateExposed();
    QList<QByteArray> wantedStates() const;
    void ensureDesktopStates();
    void pressed(const QMouseEvent* event);
    void applyMargin();
    void applyShape();
    void watchPaints(QWidget* widget);
    void keyboardBackToCompositor();

    const bool m_keyboardOnAnyClick;
    /// Set where panels are layer surfaces.
    std::unique_ptr<LayerSurface> m_layer;
    quint64 m_returnFocusTo = 0;
    int m_wantedMargin = 0;
    int m_margin = 0;
    QRegion m_blurBehind;
    bool m_floating = false;
    bool m_clickThrough = false;
    bool m_exposed = false;
    bool m_covered = false;
};
