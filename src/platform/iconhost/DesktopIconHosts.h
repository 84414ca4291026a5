#pragma once

#include "DesktopIconHost.h"

#include <functional>
#include <memory>

/// Picks the desktop-icon adapter for the running desktop.
namespace DesktopIconHosts {

/// What detection looks at.
struct Environment final {
    /// XDG_CURRENT_DESKTOP: names separated by colons, most specific first.
    QString currentDesktop;
    /// Whether a tool is on PATH.
    std::function<bool(const QString&)> hasTool;
    /// Whether the GNOME desktop-icons extension is installed.
    bool gnomeIconsExtension = false;
    /// $XDG_CONFIG_HOME, where PCManFM-Qt keeps its settings.
    QString configHome;
};

/// The adapter for the first desktop name we know, or the "none" host with its reason.
std::unique_ptr<DesktopIconHost> detect(const Environment& environment);
/// The environment of this process.
Environment thisEnvironment();

} // namespace DesktopIconHosts
