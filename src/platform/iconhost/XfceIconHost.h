#pragma once

#include "DesktopIconHost.h"

/// XFCE: xfdesktop's icon style in xfconf, `/desktop-icons/style` of the channel
/// `xfce4-desktop` (0 none, 1 windows, 2 files; not set means files). Applied live.
class XfceIconHost final : public DesktopIconHost {
public:
    QString id() const override { return QStringLiteral("xfce"); }
    Result<Setting> read(double timeout) override;
    bool showsIcons(const Setting& setting) const override;
    Setting hiddenSetting() const override { return QStringLiteral("0"); }
    Setting shownSetting() const override { return QStringLiteral("2"); }
    Result<void> write(const Setting& setting, double timeout) override;
    /// The xfconf daemon's notices for this one property.
    QList<ChangeSignal> changeSignals() const override;
};
