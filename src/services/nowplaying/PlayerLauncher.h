#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

/// Opens a media player: raises a running one through MPRIS, or starts the desktop's default
/// application for audio files (xdg-mime, then gio), without blocking.
namespace PlayerLauncher {

void open(const QDBusConnection& bus, const std::optional<QString>& player);

/// The .desktop file for `desktopId` in the XDG application folders, or empty.
QString desktopFile(const QString& desktopId);

} // namespace PlayerLauncher
