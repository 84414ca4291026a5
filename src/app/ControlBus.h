#pragma once

#include <QString>

/// The names of the program's D-Bus service on the session bus.
namespace ControlBus {

inline const QString service = QStringLiteral("io.tessaly.Tessaly");
inline const QString path = QStringLiteral("/io/tessaly/Tessaly");
inline const QString interface = QStringLiteral("io.tessaly.Tessaly.Control");

} // namespace ControlBus
