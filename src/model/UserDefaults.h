#pragma once

#include <QSettings>
#include <QString>

#include <memory>

/// The program's own small preferences outside the settings document (the desktop-icon
/// marker, the calendar root): $XDG_CONFIG_HOME/tessaly/tessaly.conf.
namespace UserDefaults {

QString path();
std::unique_ptr<QSettings> open();
/// The earlier product's preferences, $XDG_CONFIG_HOME/moravon/moravon.conf.
QString legacyPath();

} // namespace UserDefaults
