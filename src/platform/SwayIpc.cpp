#include "SwayIpc.h"

#include <QJsonArray>
#include <QLocalSocket>
#include <QPointer>

#include <cstring>

namespace SwayIpc {

namespace {
constexpr qsizetype headerSize = 14; // "i3-ipc", length, type
constexpr qsizetype maxAnswer = 64 * 1024 * 1024;
} // namespace

QByteArray message(quint32 type, const QByteArray& payload)
{
    QByteArray out("i3-ipc");
    // Lengths and types are in the machine's own byte order.
    const quint32 header[2] = {quint32(payload.size()), type};
    out.append(reinterpret_cast<const char*>(header), sizeof header);
    out.append(payload);
    return out;
}

bool request(quint32 type, const QByteArray& payload, QObject* context,
             std::function<void(std::optional<QByteArray>)> done)
{
    const QString path = qEnvironmentVariable("SWAYSOCK");
    if (path.isEmpty())
        return false;
    // Owned by itself: it goes once sway answered or the connection failed.
    auto* socket = new QLocalSocket;
    QPointer<QObject> guard(context);
    auto finish = [socket, guard, done](std::optional<QByteArray> answer) {
        socket->disconnect();
        socket->deleteLater();
        if (guard && done)
            done(std::move(answer));
    };
    QObject::connect(socket, &QLocalSocket::connected, socket,
                     [socket, type, payload] { socket->write(message(type, payload)); });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, finish] {
        if (socket->bytesAvailable() < headerSize)
            return;
        const QByteArray header = socket->peek(headerSize);
        quint32 length = 0;
        std::memcpy(&length, header.constData() + 6, sizeof length);
        if (!header.startsWith("i3-ipc") || qsizetype(length) > maxAnswer) {
            finish(std::nullopt);
            return;
        }
        if (socket->bytesAvailable() < headerSize + qsizetype(length))
            return;
        socket->read(headerSize);
        finish(socket->read(length));
    });
    QObject::connect(socket, &QLocalSocket::errorOccurred, socket,
                     [finish](QLocalSocket::LocalSocketError) { finish(std::nullopt); });
    socket->connectToServer(path);
    return true;
}

std::optional<qint64> lastFocusedWindow(const QJsonObject& tree)
{
    QJsonObject node = tree;
    // Bounded: a tree deeper than this is not one sway sent.
    for (int depth = 0; depth < 64; ++depth) {
        const QJsonArray order = node.value(QLatin1String("focus")).toArray();
        if (order.isEmpty()) {
            // A window is a leaf with a program behind it; an empty workspace is no window.
            const QString type = node.value(QLatin1String("type")).toString();
            if ((type == QLatin1String("con") || type == QLatin1String("floating_con")) &&
                node.contains(QLatin1String("pid")))
                return node.value(QLatin1String("id")).toInteger();
            return std::nullopt;
        }
        const qint64 next = order.first().toInteger();
        QJsonObject child;
        for (const char* list : {"nodes", "floating_nodes"}) {
            for (const QJsonValue& value : node.value(QLatin1String(list)).toArray()) {
                if (value.toObject().value(QLatin1String("id")).toInteger() == next)
                    child = value.toObject();
            }
        }
        if (child.isEmpty())
            return std::nullopt;
        node = child;
    }
    return std::nullopt;
}

} // namespace SwayIpc
