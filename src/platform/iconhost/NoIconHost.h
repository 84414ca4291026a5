#pragma once

#include "DesktopIconHost.h"

/// A desktop whose icons Tessaly cannot switch (KDE Plasma, a bare window manager, a desktop
/// whose tool is missing): nothing is ever written. Its icons count as off, except on a desktop
/// that does draw them and only lacks the tool to switch them (`iconsDrawn`).
class NoIconHost final : public DesktopIconHost {
public:
    explicit NoIconHost(QString reason, bool iconsDrawn = false)
        : m_reason(std::move(reason)), m_iconsDrawn(iconsDrawn)
    {
    }

    QString id() const override { return QStringLiteral("none"); }
    QString unavailableReason() const override { return m_reason; }
    Result<Setting> read(double) override { return Setting(); }
    bool showsIcons(const Setting&) const override { return m_iconsDrawn; }
    Setting hiddenSetting() const override { return {}; }
    Setting shownSetting() const override { return {}; }
    Result<void> write(const Setting&, double) override { return Error{m_reason}; }

private:
    QString m_reason;
    bool m_iconsDrawn;
};
