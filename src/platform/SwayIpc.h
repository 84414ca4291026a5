#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

/// Sway's own control socket (SWAYSOCK), for what the Wayland protocols leave to the
/// compositor: giving the keyboard back to a window after a layer surface had it.
namespace SwayIpc {

/// One message as sway reads it: the magic, the payload's length and the type, then the
/// payload.
QByteArray message(quint32 type, const QByteArray& payload);
/// Runs a sway command without waiting; `done` (in `context`'s thread, if it still lives)
/// learns whether sway answered. False at once without a socket.
bool runCommand(const QByteArray& command, QObject* context, std::function<void(bool)> done);

} // namespace SwayIpc
