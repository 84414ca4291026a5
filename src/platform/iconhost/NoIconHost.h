#pragma once

#include "DesktopIconHost.h"

/// A desktop whose icons Tessaly cannot switch (KDE Plasma, a bare window manager, a desktop
/// whose tool is missing): nothing is ever written, and its icons count as off.
class NoIconHost final : public DesktopIconHost {
public:
    explicit NoIconHost(QString reason) : m_reason(std::move(reason)) {}

    QString id() const override { return QStringLiteral("none"); }
    QString unavailableReason() const override { return m_reason; }
    Result<Setting> read(double) override { return Setting(); }
    bool showsIcons(const Setting&) const override { return false; }
    Setting hiddenSetting() const override { return {}; }
    Setting shownSetting() const override { return {}; }
    Result<void> write(const Setting&, double) override { return Error{m_reason}; }

private:
    QString m_reason;
};
