#pragma once

#include "DesktopIconHost.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include <QStringList>

/// A desktop whose icons follow one GSettings key, read and written with the `gsettings` tool
/// in its own text form, so writing back what was read restores it exactly. The desktops apply
/// the key live. gsettings exits with success when its write goes nowhere (no dconf module, no
/// reachable bus), so each write is read back; one that did not take makes the host unavailable.
class GSettingsIconHost final : public DesktopIconHost {
public:
    /// Cinnamon: Nemo's `desktop-layout` ("'true::false'": icons on the primary screen or
    /// not, then on the others).
    static std::unique_ptr<GSettingsIconHost> cinnamon();
    /// MATE: Caja's `show-desktop-icons` (true or false). A Caja that draws only the desktop
    /// quits when the icons go, so showing them starts Caja's desktop when no Caja runs.
    static std::unique_ptr<GSettingsIconHost> mate();

    /// The program that draws the icons, started after a write that shows them when its bus
    /// name is not on the session bus.
    struct Drawer final {
        QString busName;
        QString program;
        QStringList arguments;
    };

    GSettingsIconHost(QString id, QString schema, QString key, QString hidden, QString shown,
                      std::function<bool(const QString&)> showsIcons);

    QString id() const override { return m_id; }
    QString unavailableReason() const override;
    Result<Setting> read(double timeout) override;
    bool showsIcons(const Setting& setting) const override;
    Setting hiddenSetting() const override { return m_hidden; }
    Setting shownSetting() const override { return m_shown; }
    Result<void> write(const Setting& setting, double timeout) override;
    /// dconf, which holds GSettings, announces every write.
    QList<ChangeSignal> changeSignals() const override
    {
        return {{QStringLiteral("/ca/desrt/dconf/Writer/user"),
                 QStringLiteral("ca.desrt.dconf.Writer"), QStringLiteral("Notify"), {}}};
    }
    Result<void> reload(double timeout) override;
    void setDrawer(Drawer drawer) { m_drawer = std::move(drawer); }

private:
    QString m_id;
    QString m_schema;
    QString m_key;
    QString m_hidden;
    QString m_shown;
    std::function<bool(const QString&)> m_showsIcons;
    std::optional<Drawer> m_drawer;
    Setting m_written;
    bool m_wrote = false;
    /// Set by the worker that writes, read from the main thread.
    mutable std::mutex m_mutex;
    QString m_unavailable;
};
