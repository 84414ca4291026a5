#include "SwayIpc.h"

#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

namespace SwayIpc {

QByteArray message(quint32 type, const QByteArray& payload)
{
    QByteArray out("i3-ipc");
    // Lengths and types are in the machine's own byte order.
    const quint32 header[2] = {quint32(payload.size()), type};
    out.append(reinterpret_cast<const char*>(header), sizeof header);
    out.append(payload);
    return out;
}

bool runCommand(const QByteArray& command, QObject* context, std::function<void(bool)> done)
{
    const QString path = qEnvironmentVariable("SWAYSOCK");
    if (path.isEmpty())
        return false;
    // Owned by itself: it goes once sway answered or the connection failed.
    auto* socket = new QLocalSocket;
    QPointer<QObject> guard(context);
    auto finish = [socket, guard, done](bool ok) {
        socket->disconnect();
        socket->deleteLater();
        if (guard && done)
            done(ok);
    };
    QObject::connect(socket, &QLocalSocket::connected, socket,
                     [socket, command] { socket->write(message(0, command)); });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, finish] {
        // The answer's header is 14 bytes; its body follows. The answer itself is not needed.
        if (socket->bytesAvailable() >= 14)
            finish(true);
    });
    QObject::connect(socket, &QLocalSocket::errorOccurred, socket,
                     [finish](QLocalSocket::LocalSocketError) { finish(false); });
    socket->connectToServer(path);
    return true;
}

} // namespace SwayIpc
