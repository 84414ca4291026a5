#pragma once

#include "DesktopIconHost.h"

#include <QStringList>

#include <optional>

/// LXQt: PCManFM-Qt's desktop, `HideItems` in the `[Desktop]` group of the settings file of the
/// profile the running desktop was started with (LXQt starts it with "lxqt"; without the option
/// it is "default"). The running desktop reads the file only when it starts, so a change is
/// followed by a reload of the desktop.
class LxqtIconHost final : public DesktopIconHost {
public:
    /// The bus name a running PCManFM-Qt owns.
    static constexpr const char* busName = "org.pcmanfm.PCManFM";
    /// The profile LXQt's session starts the desktop with, used while none runs.
    static constexpr const char* sessionProfile = "lxqt";

    /// `configHome` is $XDG_CONFIG_HOME.
    explicit LxqtIconHost(QString configHome);

    /// The profile a pcmanfm-qt command line names ("--profile=P", "--profile P", "-p P");
    /// "default" when it names none.
    static QString profileOf(const QStringList& commandLine);
    /// The profile of the running desktop, or the session's when none runs.
    QString profile() const;
    QString settingsPath() const;

    QString id() const override { return QStringLiteral("lxqt"); }
    Result<Setting> read(double timeout) override;
    bool showsIcons(const Setting& setting) const override;
    Setting hiddenSetting() const override { return QStringLiteral("true"); }
    Setting shownSetting() const override { return QStringLiteral("false"); }
    Result<void> write(const Setting& setting, double timeout) override;
    Result<void> reload(double timeout) override;

private:
    QString settingsPathOf(const QString& profile) const;
    Result<void> store(const QString& path, const Setting& setting) const;

    QString m_configHome;
    Setting m_written;
};
