#pragma once

#include "DesktopWindowList.h"
#include "SessionKind.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <memory>

class EditState;
class GlobalClickMonitor;

/// Turns a double-click on the bare desktop into "hide all" / "show all", while the desktop
/// draws no icons of its own (with no desktop-icon host, icons count as off). Only in an X11
/// session: through XWayland the X server sees no pointer over the compositor's background.
class DesktopClickWatcher final : public QObject {
    Q_OBJECT
public:
    /// Owns the monitor and the window list it is given.
    DesktopClickWatcher(EditState& edit, std::unique_ptr<GlobalClickMonitor> monitor,
                        std::unique_ptr<DesktopWindowList> windows, QObject* parent = nullptr);
    ~DesktopClickWatcher() override;

    /// Whether the desktop shows its own icons now; without one, they count as off.
    void setIconsShownProvider(std::function<bool()> provider) { m_iconsShown = std::move(provider); }
    /// The first screen's height that window bounds are flipped against; the real one unless set.
    void setFlipHeightProvider(std::function<double()> provider) { m_flipHeight = std::move(provider); }

    /// The session the watch runs in; the process's own unless set.
    void setSession(const SessionKind& session) { m_session = session; }
    /// Installs or removes the global watch; never installs it in a Wayland session; does
    /// nothing under a test harness.
    void setEnabled(bool enabled);
    bool isEnabled() const;

    /// No ordinary window (layer 0 or higher) contains the point (global, y up).
    /// Whether a double-click on the desktop can be seen in `session`.
    static bool worksIn(const SessionKind& session) { return !session.wayland; }
    /// Why double-clicking the desktop does nothing in `session`, in one sentence for the
    /// user; empty where it works.
    static QString unavailableReason(const SessionKind& session);

    static bool isBareDesktop(QPointF point, const QList<DesktopWindowInfo>& windows,
                              double firstScreenHeight);

private:
    void onMouseDown(int clickCount, QPointF location);

    EditState& m_edit;
    std::unique_ptr<GlobalClickMonitor> m_monitor;
    std::unique_ptr<DesktopWindowList> m_windows;
    std::function<bool()> m_iconsShown;
    std::function<double()> m_flipHeight;
    SessionKind m_session = SessionKind::current();
};
