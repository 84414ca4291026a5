#pragma once

#include <QColor>

/// The fixed colours of the system widgets beside the accent, in the desktop's light or dark
/// variant so they keep their contrast on either background.
namespace SystemColours {

QColor purple(bool dark);
QColor orange(bool dark);
QColor red(bool dark);
QColor green(bool dark);

} // namespace SystemColours
