#pragma once

#include "DesktopIconHost.h"

/// GNOME: the desktop icons are the Desktop Icons NG extension, switched with
/// `gnome-extensions enable|disable`. The setting reads "enabled" or "disabled".
class GnomeIconHost final : public DesktopIconHost {
public:
    static constexpr const char* extension = "ding@rastersoft.com";

    QString id() const override { return QStringLiteral("gnome"); }
    Result<Setting> read(double timeout) override;
    bool showsIcons(const Setting& setting) const override;
    Setting hiddenSetting() const override { return QStringLiteral("disabled"); }
    Setting shownSetting() const override { return QStringLiteral("enabled"); }
    Result<void> write(const Setting& setting, double timeout) override;
    /// dconf, which holds GSettings, announces every write.
    QList<ChangeSignal> changeSignals() const override
    {
        return {{QStringLiteral("/ca/desrt/dconf/Writer/user"),
                 QStringLiteral("ca.desrt.dconf.Writer"), QStringLiteral("Notify"), {}}};
    }
};
