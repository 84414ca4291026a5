// Sway's control socket: the message format and which window gets the keyboard back.
#include "SwayIpc.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Builds the 14 bytes that precede a body: six of magic, then the length and the type as 32-bit
// words in the machine's byte order. Tests use it for lengths that do not match what is sent,
// which SwayIpc::message() would not produce. The magic must have at least six characters.
QByteArray header(const char* magic, quint32 length, quint32 type)
{
    QByteArray out(magic, 6);
    const quint32 words[2] = {length, type};
    out.append(reinterpret_cast<const char*>(words), sizeof words);
    return out;
}

/// A listening socket at `path`; -1 when it cannot be made.
int listenAt(const QByteArray& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed first, so the copied path ends in a zero byte. The path has to be shorter than
    // sun_path for that.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // The descriptor is tested first, so bind() and listen() are not reached without a socket.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 1) != 0)
        return -1;
    return fd;
}

/// Takes one connection, reads one whole message into `received`, sends `parts` one after
/// another, then hangs up, or with `hangUp` false waits for the other side to (a few seconds
/// at most), so a client that waits for more than it was sent is seen waiting.
void serve(int listening, QList<QByteArray> parts, bool hangUp, QByteArray* received)
{
    const int fd = ::accept(listening, nullptr, nullptr);
    if (fd < 0)
        return;
    char buffer[4096];
    // The header size to begin with. Once 14 bytes are in, the length at offset 6 is added, so for
    // "focus" the loop runs until 14 + 5 = 19 bytes have arrived, however they were split.
    qsizetype wanted = 14;
    while (received->size() < wanted) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // The client closed or the read failed. The caller then finds an incomplete message in
        // `received`.
        if (n <= 0)
            break;
        received->append(buffer, n);
        if (received->size() >= 14) {
            quint32 length = 0;
            std::memcpy(&length, received->constData() + 6, sizeof length);
            wanted = 14 + qsizetype(length);
        }
    }
    for (const QByteArray& part : parts) {
        ::send(fd, part.constData(), size_t(part.size()), MSG_NOSIGNAL);
        ::usleep(20000); // separate reads on the other side
    }
    if (!hangUp) {
        const timeval bound{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        // Ends when the client closes, which gives 0, or when the five seconds pass, which gives
        // -1.
        while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
    }
    ::close(fd);
}
} // namespace

// The tests steer the client through the SWAYSOCK variable, which belongs to the whole process, so
// each test that makes a request sets or clears it first. Answers arrive through the event loop,
// which is why they are waited for with QTRY checks.
class TestSwayIpc final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void message()
    {
        const QByteArray m = SwayIpc::message(SwayIpc::RunCommand, "focus");
        QCOMPARE(m.left(6), QByteArray("i3-ipc"));
        QCOMPARE(m.size(), 14 + 5);
        quint32 header[2];
        // Copied and not cast, because offset 6 is not aligned for a 32-bit word. The length
        // counts the body alone: 5 for "focus", not 19.
        std::memcpy(header, m.constData() + 6, sizeof header);
        QCOMPARE(header[0], 5u);
        QCOMPARE(header[1], quint32(SwayIpc::RunCommand));
        QCOMPARE(m.mid(14), QByteArray("focus"));
    }

    void request_data()
    {
        QTest::addColumn<QList<QByteArray>>("answer"); // sent in these parts
        QTest::addColumn<bool>("hangUp");
        QTest::addColumn<bool>("delivered");
        const QByteArray body = R"([{"success":true}])";
        const QByteArray whole = SwayIpc::message(SwayIpc::RunCommand, body);
        QTest::newRow("one answer") << QList<QByteArray>{whole} << false << true;
        // The cuts fall inside the magic, after 4 bytes, and two bytes into the body, after 16, so
        // neither header nor body arrives in one piece.
        QTest::newRow("answer in pieces")
            << QList<QByteArray>{whole.left(4), whole.mid(4, 12), whole.mid(16)} << false << true;
        // A second message follows directly in the same send, and the first body alone must be
        // delivered.
        QTest::newRow("answer and more")
            << QList<QByteArray>{whole + SwayIpc::message(0, "next")} << false << true;
        // The server keeps the connection open in this row and the next, so the client has to give
        // up because of the header and not because of a hang-up.
        QTest::newRow("wrong magic")
            << QList<QByteArray>{"i3-ipx" + whole.mid(6)} << false << false;
        // The header announces 64 MiB and one byte, and no body follows, so the refusal must come
        // from the length alone.
        QTest::newRow("longer than allowed")
            << QList<QByteArray>{header("i3-ipc", 64u * 1024 * 1024 + 1, 0)} << false << false;
        // Five of the 100 announced bytes arrive before the connection closes, and a partial body
        // must not be delivered.
        QTest::newRow("closed early")
            << QList<QByteArray>{header("i3-ipc", 100, 0) + "short"} << true << false;
        QTest::newRow("closed at once") << QList<QByteArray>{} << true << false;
    }

    void request()
    {
        QFETCH(QList<QByteArray>, answer);
        QFETCH(bool, hangUp);
        QFETCH(bool, delivered);
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("sway.sock")));
        const int listening = listenAt(path);
        QVERIFY(listening >= 0);
        // Filled by the server thread. It is declared before the thread so that it outlives it, as
        // the jthread joins in its destructor when a failing check leaves the test early.
        QByteArray received;
        std::jthread server(serve, listening, answer, hangUp, &received);
        qputenv("SWAYSOCK", path);

        bool called = false;
        std::optional<QByteArray> got;
        QVERIFY(
            SwayIpc::request(SwayIpc::RunCommand, "focus", this, [&](std::optional<QByteArray> a) {
                called = true;
                got = std::move(a);
            }));
        // Shorter than the five seconds the server waits without hanging up, so a client that
        // waits for the connection to close fails here.
        QTRY_VERIFY_WITH_TIMEOUT(called, 3000);
        // The thread must have ended before `received` is read below, since nothing else guards
        // it.
        server.join();
        ::close(listening);
        QCOMPARE(received, SwayIpc::message(SwayIpc::RunCommand, "focus"));
        QCOMPARE(got.has_value(), delivered);
        if (delivered)
            QCOMPARE(*got, QByteArray(R"([{"success":true}])"));
    }

    void requestWithoutSway()
    {
        qunsetenv("SWAYSOCK");
        // Without the variable the request is turned down at once by the return value. With a path
        // where no socket exists, as below, it is accepted and the failure arrives through the
        // callback.
        QVERIFY(!SwayIpc::request(SwayIpc::GetTree, {}, this, [](std::optional<QByteArray>) {}));
        QTemporaryDir dir;
        qputenv("SWAYSOCK", QFile::encodeName(dir.filePath(QStringLiteral("none.sock"))));
        bool called = false;
        // Starts with a value, so the empty result checked at the end can only have come from the
        // callback.
        std::optional<QByteArray> got = QByteArray("unset");
        QVERIFY(SwayIpc::request(SwayIpc::GetTree, {}, this, [&](std::optional<QByteArray> a) {
            called = true;
            got = std::move(a);
        }));
        QTRY_VERIFY_WITH_TIMEOUT(called, 10000);
        QCOMPARE(got, std::nullopt);
    }

    void lastFocusedWindow_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<qint64>("window"); // -1: none
        // Root, output, workspace as sway nests them; the focus lists are most recent first.
        const auto wrap = [](const QByteArray& workspace) {
            // The root's focus list names output 3 before 2, and output 3 names 4, so the
            // workspace passed in must have the id 4 to be reached.
            return R"({"id":1,"type":"root","focus":[3,2],"nodes":[
                {"id":2,"type":"output","name":"__i3","focus":[],"nodes":[]},
                {"id":3,"type":"output","focus":[4],"nodes":[)" +
                   workspace + "]}]}";
        };
        // The focus list decides, not the order of the nodes: 6 comes second in the nodes but
        // first in the focus.
        QTest::newRow("the second of two tiled windows")
            << wrap(R"({"id":4,"type":"workspace","focus":[6,5],"nodes":[
                    {"id":5,"type":"con","pid":10,"focus":[],"nodes":[]},
                    {"id":6,"type":"con","pid":11,"focus":[],"nodes":[]}],
                    "floating_nodes":[]})")
            << qint64(6);
        // The focused id 7 is not among the nodes, so the search has to cover the floating nodes
        // too.
        QTest::newRow("a floating terminal")
            << wrap(R"({"id":4,"type":"workspace","focus":[7,5],"nodes":[
                    {"id":5,"type":"con","pid":10,"focus":[],"nodes":[]}],
                    "floating_nodes":[{"id":7,"type":"floating_con","pid":12,"focus":[]}]})")
            << qint64(7);
        // Container 8 is a split with children of its own, so the walk goes on from 4 to 8 and
        // then to 10, the first in its focus list.
        QTest::newRow("inside a split") << wrap(R"({"id":4,"type":"workspace","focus":[8],"nodes":[
                    {"id":8,"type":"con","focus":[10,9],"nodes":[
                        {"id":9,"type":"con","pid":20,"focus":[]},
                        {"id":10,"type":"con","pid":21,"focus":[]}]}],
                    "floating_nodes":[]})")
                                        << qint64(10);
        // The walk ends at the workspace itself, which is not a window and must not be returned as
        // one.
        QTest::newRow("an empty workspace")
            << wrap(R"({"id":4,"type":"workspace","focus":[],"nodes":[],"floating_nodes":[]})")
            << qint64(-1);
        QTest::newRow("a focus list naming no child")
            << wrap(R"({"id":4,"type":"workspace","focus":[99],"nodes":[],"floating_nodes":[]})")
            << qint64(-1);
        // Valid JSON, but an array, so object() gives an empty object and the search starts with
        // no focus list at all.
        QTest::newRow("not a tree") << QByteArray("[1,2]") << qint64(-1);
    }

    void lastFocusedWindow()
    {
        QFETCH(QByteArray, tree);
        QFETCH(qint64, window);
        const auto found = SwayIpc::lastFocusedWindow(QJsonDocument::fromJson(tree).object());
        QCOMPARE(found.value_or(-1), window);
    }
};

QTEST_GUILESS_MAIN(TestSwayIpc)
#include "tst_swayipc.moc"
