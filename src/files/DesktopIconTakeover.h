#pragma once

#include "SerialQueue.h"
#include "iconhost/DesktopIconHost.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

/// Hides the desktop's own icons while zones show the Desktop, and gives them back.
///
/// Requests come from the main thread and are carried out one at a time on the "tessaly.icons"
/// worker, where a newer request replaces one not yet started. The desktop's tools are only
/// ever run there: what the desktop shows is kept in memory, refreshed on the worker. The marker
/// `MVDesktopIconsHiddenByUs` in the program's defaults file is set exactly while the icons
/// are hidden because Tessaly hid them; beside it the setting found before hiding is kept, so
/// showing puts back exactly what the user had. Icons the user hid some other way (no
/// marker) are never shown by Tessaly.
class DesktopIconTakeover final : public QObject {
    Q_OBJECT
public:
    struct Timing final {
        /// Bound on every read or write of the desktop's setting.
        double callTimeout = 5.0;
        /// Bound on making a written setting take effect.
        double relaunchTimeout = 8.0;
        /// A failed switch is tried again this much later (milliseconds).
        int retryDelay = 30000;
        /// Bound on each step of the restore at quit.
        double quitTimeout = 3.0;
    };

    static constexpr const char* markerKey = "MVDesktopIconsHiddenByUs";
    static constexpr const char* settingKey = "MVDesktopIconsSettingBefore";
    static constexpr const char* hostKey = "MVDesktopIconsHostBefore";

    /// `defaultsPath` is the defaults file holding the marker. With `inert` (test mode) nothing
    /// on the desktop is ever changed.
    DesktopIconTakeover(std::unique_ptr<DesktopIconHost> host, QString defaultsPath, bool inert,
                        Timing timing, QObject* parent = nullptr);
    DesktopIconTakeover(std::unique_ptr<DesktopIconHost> host, QString defaultsPath, bool inert,
                        QObject* parent = nullptr);
    ~DesktopIconTakeover() override;

    /// Why the switch cannot work on this desktop; empty when it can.
    QString unavailableReason() const { return m_host->unavailableReason(); }

    /// Main thread. Asks for the icons shown or hidden and returns at once; a request equal to
    /// the last one (or, before any, to what the desktop shows) does nothing.
    void setDesktopIconsShown(bool shown);
    /// Main thread. Shows the icons again if Tessaly hid them, and clears the marker.
    void restoreIfHiddenByUs();
    /// Main thread, while quitting: after the worker is done, shows the icons again when
    /// `restoreRequested`, Tessaly hid them and they are hidden now, unless the machine is
    /// `poweringOff` with the login item enabled (Tessaly then starts again and hides them).
    /// Bounded; leaves the marker alone.
    void restoreAtQuit(bool restoreRequested, bool loginItemEnabled, bool poweringOff);

    /// Whether the desktop draws its icons, as last read or switched; unknown counts as shown.
    /// When the host cannot switch them: on where the desktop draws them but its tool is
    /// missing, off where no supported host draws any. Runs nothing: asked on every double-click.
    bool iconsShown() const;
    /// Main thread. Reads what the desktop shows again, on the worker (at start, and when the
    /// desktop announces a change). A refresh already waiting covers this one.
    void refresh();
    bool markerSet() const;
    /// The last failure in words (switching is tried again later); empty after a success.
    QString problem() const { return m_problem; }
    /// Main thread. Blocks until the worker has carried out every request made so far, and
    /// its answers have been taken in.
    void waitIdle();

Q_SIGNALS:
    void problemChanged();

private:
    void setMarker(bool on) const;
    /// Brings the desktop to `shown`. The first request reads the desktop on the worker before
    /// anything is claimed; `clearMarker` clears the marker once the desktop could be read.
    void switchTo(bool shown, bool clearMarker);
    /// Main thread: the rest of `switchTo` once what the desktop shows is known.
    void switchFrom(bool current, bool shown, bool clearMarker);
    void request(bool shown, bool retry);
    void work();
    /// Worker: brings the desktop to `shown`.
    Result<void> apply(bool shown);
    /// The setting that shows the icons: the one found before hiding when it is this host's.
    DesktopIconHost::Setting settingToShow() const;
    void finished(bool shown, const QString& error);

    std::unique_ptr<DesktopIconHost> m_host;
    QString m_defaultsPath;
    bool m_inert;
    Timing m_timing;
    // Main thread.
    std::optional<bool> m_lastRequested;
    /// A request made while the desktop could not be read, tried again later.
    std::optional<bool> m_unreadRequest;
    QString m_problem;
    /// First requests whose read has not come back yet.
    int m_readsPending = 0;
    // Shared with the worker.
    std::mutex m_mutex;
    std::optional<bool> m_pending;
    bool m_running = false;
    /// -1 unknown, else 0 or 1.
    std::atomic<int> m_knownShown{-1};
    std::atomic<bool> m_refreshQueued{false};
    // Last, so its worker stops before anything it uses goes.
    SerialQueue m_queue{QStringLiteral("tessaly.icons")};
};
