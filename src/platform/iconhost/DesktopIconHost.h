#pragma once

#include "Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The part of the desktop that draws icons on the wallpaper, seen through the one setting that
/// switches them: a GNOME Shell extension, a file manager's desktop, xfdesktop. Each desktop has
/// one adapter; the "none" adapter stands for desktops whose icons cannot be switched.
/// Calls block (they run the desktop's own tools, each bounded by its time-out), so callers
/// keep them off the main thread where they can.
class DesktopIconHost {
public:
    /// The setting as the desktop's tool prints it (what is written back to restore it
    /// exactly); nothing when the setting is not set at all and the desktop uses its default.
    using Setting = std::optional<QString>;

    /// A session-bus signal by which the desktop announces that the setting may have changed.
    struct ChangeSignal final {
        QString path;
        QString interface;
        QString name;
        /// The leading string arguments it must carry (a D-Bus match rule's arg0, arg1, …).
        QStringList arguments;
        bool operator==(const ChangeSignal&) const = default;
    };

    virtual ~DesktopIconHost() = default;

    /// A short stable name, stored beside the remembered setting ("xfce").
    virtual QString id() const = 0;
    /// Why icons cannot be switched here, in one line; empty when they can.
    virtual QString unavailableReason() const { return {}; }
    bool canSwitch() const { return unavailableReason().isEmpty(); }

    /// Reads the setting, waiting at most `timeout` seconds.
    virtual Result<Setting> read(double timeout) = 0;
    /// Whether the desktop draws its icons with this setting.
    virtual bool showsIcons(const Setting& setting) const = 0;
    /// The setting that hides the icons.
    virtual Setting hiddenSetting() const = 0;
    /// The setting that shows them when nothing better is known.
    virtual Setting shownSetting() const = 0;
    /// Writes the setting, waiting at most `timeout` seconds.
    virtual Result<void> write(const Setting& setting, double timeout) = 0;
    /// The signals that announce a change of the setting; none where the desktop has none.
    virtual QList<ChangeSignal> changeSignals() const { return {}; }
    /// Makes a written setting take effect. Desktops that apply it live need nothing.
    virtual Result<void> reload(double /*timeout*/) { return {}; }
};
