// Sway's control socket: the message format and which window gets the keyboard back.
#include "SwayIpc.h"

#include <QJsonDocument>
#include <QTest>

#include <cstring>

class TestSwayIpc final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void message()
    {
        const QByteArray m = SwayIpc::message(SwayIpc::RunCommand, "focus");
        QCOMPARE(m.left(6), QByteArray("i3-ipc"));
        QCOMPARE(m.size(), 14 + 5);
        quint32 header[2];
        std::memcpy(header, m.constData() + 6, sizeof header);
        QCOMPARE(header[0], 5u);
        QCOMPARE(header[1], quint32(SwayIpc::RunCommand));
        QCOMPARE(m.mid(14), QByteArray("focus"));
    }

    void lastFocusedWindow_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<qint64>("window"); // -1: none
        // Root, output, workspace as sway nests them; the focus lists are most recent first.
        const auto wrap = [](const QByteArray& workspace) {
            return R"({"id":1,"type":"root","focus":[3,2],"nodes":[
                {"id":2,"type":"output","name":"__i3","focus":[],"nodes":[]},
                {"id":3,"type":"output","focus":[4],"nodes":[)" +
                   workspace + "]}]}";
        };
        QTest::newRow("the second of two tiled windows")
            << wrap(R"({"id":4,"type":"workspace","focus":[6,5],"nodes":[
                    {"id":5,"type":"con","pid":10,"focus":[],"nodes":[]},
                    {"id":6,"type":"con","pid":11,"focus":[],"nodes":[]}],
                    "floating_nodes":[]})")
            << qint64(6);
        QTest::newRow("a floating terminal")
            << wrap(R"({"id":4,"type":"workspace","focus":[7,5],"nodes":[
                    {"id":5,"type":"con","pid":10,"focus":[],"nodes":[]}],
                    "floating_nodes":[{"id":7,"type":"floating_con","pid":12,"focus":[]}]})")
            << qint64(7);
        QTest::newRow("inside a split") << wrap(R"({"id":4,"type":"workspace","focus":[8],"nodes":[
                    {"id":8,"type":"con","focus":[10,9],"nodes":[
                        {"id":9,"type":"con","pid":20,"focus":[]},
                        {"id":10,"type":"con","pid":21,"focus":[]}]}],
                    "floating_nodes":[]})")
                                        << qint64(10);
        QTest::newRow("an empty workspace")
            << wrap(R"({"id":4,"type":"workspace","focus":[],"nodes":[],"floating_nodes":[]})")
            << qint64(-1);
        QTest::newRow("a focus list naming no child")
            << wrap(R"({"id":4,"type":"workspace","focus":[99],"nodes":[],"floating_nodes":[]})")
            << qint64(-1);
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
