#include "SwayIpc.h"

#include <QJsonArray>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

namespace {

/// One exchange on a non-blocking socket: the message out, then exactly one answer in.
struct Exchange {
    int fd = -1;
    QByteArray out;
    qsizetype written = 0;
    QByteArray in;
    qsizetype wanted = headerSize; // grows to the whole answer once the header is read
    bool connected = false;
    bool done = false;
    QObject* owner = nullptr; // parent of the notifiers; goes with the exchange
    QSocketNotifier* readable = nullptr;
    QSocketNotifier* writable = nullptr;
    std::function<void(std::optional<QByteArray>)> finished;

    void finish(std::optional<QByteArray> answer)
    {
        if (done)
            return;
        done = true;
        if (readable)
            readable->setEnabled(false);
        if (writable)
            writable->setEnabled(false);
        owner->deleteLater();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        finished(std::move(answer));
    }

    void sendMore()
    {
        if (!connected) {
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                return finish(std::nullopt);
            connected = true;
        }
        while (written < out.size()) {
            const ssize_t n =
                ::send(fd, out.constData() + written, size_t(out.size() - written), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0)
                return finish(std::nullopt);
            written += n;
        }
        writable->setEnabled(false);
        readable->setEnabled(true);
    }

    void receiveMore()
    {
        for (;;) {
            // Never more than the answer announced: the rest of the stream is not ours.
            char chunk[16384];
            const qsizetype room = std::min<qsizetype>(wanted - in.size(), sizeof chunk);
            const ssize_t n = ::recv(fd, chunk, size_t(room), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0)
                return finish(std::nullopt); // closed or failed before the whole answer
            in.append(chunk, n);
            if (in.size() == headerSize && wanted == headerSize) {
                quint32 length = 0;
                std::memcpy(&length, in.constData() + 6, sizeof length);
                if (!in.startsWith("i3-ipc") || qsizetype(length) > maxAnswer)
                    return finish(std::nullopt);
                wanted = headerSize + qsizetype(length);
            }
            if (in.size() == wanted)
                return finish(in.mid(headerSize));
        }
    }
};

} // namespace

bool request(quint32 type, const QByteArray& payload, QObject* context,
             std::function<void(std::optional<QByteArray>)> done)
{
    const QByteArray path = qgetenv("SWAYSOCK");
    if (path.isEmpty())
        return false;
    auto exchange = std::make_shared<Exchange>();
    exchange->out = message(type, payload);
    QPointer<QObject> guard(context);
    exchange->finished = [guard, done](std::optional<QByteArray> answer) {
        if (guard && done)
            done(std::move(answer));
    };
    // Owned by itself: it goes once sway answered or the connection failed. The notifiers'
    // slots hold the exchange, so it lives as long as they do.
    exchange->owner = new QObject;
    auto failLater = [exchange] {
        QTimer::singleShot(0, exchange->owner, [exchange] { exchange->finish(std::nullopt); });
        return true;
    };

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return failLater();
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    exchange->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (exchange->fd < 0)
        return failLater();
    if (::connect(exchange->fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS && errno != EAGAIN)
        return failLater();

    exchange->readable =
        new QSocketNotifier(qintptr(exchange->fd), QSocketNotifier::Read, exchange->owner);
    exchange->readable->setEnabled(false);
    exchange->writable =
        new QSocketNotifier(qintptr(exchange->fd), QSocketNotifier::Write, exchange->owner);
    QObject::connect(exchange->readable, &QSocketNotifier::activated, exchange->owner,
                     [exchange] { exchange->receiveMore(); });
    QObject::connect(exchange->writable, &QSocketNotifier::activated, exchange->owner,
                     [exchange] { exchange->sendMore(); });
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
