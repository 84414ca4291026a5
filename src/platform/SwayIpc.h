#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <optional>

/// Sway's own control socket (SWAYSOCK), for what the Wayland protocols leave to the
/// compositor: giving the keyboard back to a window after a layer surface had it.
namespace SwayIpc {

enum MessageType : quint32 { RunCommand = 0, GetTree = 4 };

/// One message as sway reads it: the magic, the payload's length and the type, then the
/// payload.
QByteArray message(quint32 type, const QByteArray& payload);
/// Sends one message without waiting; `done` (while `context` lives) gets sway's answer, or
/// nothing when sway could not be reached. False at once without a socket.
bool request(quint32 type, const QByteArray& payload, QObject* context,
             std::function<void(std::optional<QByteArray>)> done);

/// The window that had the focus last, from sway's tree (GET_TREE): following each node's
/// focus order down from the root to a window. Nothing on an empty workspace.
std::optional<qint64> lastFocusedWindow(const QJsonObject& tree);

} // namespace SwayIpc
