#pragma once

#include <QProcessEnvironment>
#include <QString>

/// The graphical session Tessaly runs in. Panels are X11 windows; in a Wayland session they go
/// through XWayland, where keys, clicks on the background and stacking behave differently.
struct SessionKind {
    enum class Compositor { Unknown, Gnome, Kde, Sway, Hyprland, Weston, Wayfire, Labwc, River };

    bool wayland = false;
    Compositor compositor = Compositor::Unknown;

    /// Reads XDG_SESSION_TYPE, WAYLAND_DISPLAY, XDG_CURRENT_DESKTOP and the compositors' own
    /// variables (SWAYSOCK, HYPRLAND_INSTANCE_SIGNATURE).
    static SessionKind detect(const QProcessEnvironment& environment);
    /// Detected once, from the environment the process started with.
    static const SessionKind& current();

    static QString compositorName(Compositor compositor);
};
