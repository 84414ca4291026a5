#pragma once

#include <QByteArray>

/// Asks, before any GUI exists, whether the program can open an X display at all: Qt aborts
/// the process when its display cannot be opened.
namespace DisplayProbe {

/// Whether the X display named `display` (a $DISPLAY value) accepts a connection.
bool canConnect(const QByteArray& display);

/// The display the xcb platform will use: the `display=` option of a `xcb:…` platform text,
/// else $DISPLAY. Empty when there is none.
QByteArray displayFor(const QByteArray& platform, const QByteArray& environmentDisplay);

} // namespace DisplayProbe
