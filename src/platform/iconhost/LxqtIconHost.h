#pragma once

#include "DesktopIconHost.h"

/// LXQt: PCManFM-Qt's desktop, `HideItems` in the `[Desktop]` group of its settings file
/// (profile "lxqt"). The running desktop reads the file only when it starts, so a change is
/// followed by a reload of the desktop.
class LxqtIconHost final : public DesktopIconHost {
public:
    /// `configHome` is $XDG_CONFIG_HOME.
    explicit LxqtIconHost(QString configHome);

    QString settingsPath() const;

    QString id() const override { return QStringLiteral("lxqt"); }
    Result<Setting> read(double timeout) override;
    bool showsIcons(const Setting& setting) const override;
    Setting hiddenSetting() const override { return QStringLiteral("true"); }
    Setting shownSetting() const override { return QStringLiteral("false"); }
    Result<void> write(const Setting& setting, double timeout) override;
    Result<void> reload(double timeout) override;

private:
    Result<void> store(const Setting& setting) const;

    QString m_configHome;
    Setting m_written;
};
