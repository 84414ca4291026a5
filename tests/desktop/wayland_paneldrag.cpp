// Runs under scripts/with-sway: a drag started from a panel shown as a layer surface reports the
// action its target took, as QDrag::exec does: a native window that prefers copying copies, one
// that prefers moving moves, the bare desktop takes nothing, and another of our panels gets the
// drag's own data and copies.
//   wayland_paneldrag POINTER_TOOL DROP_TARGET
#include "PanelDrag.h"
#include "PanelWindow.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

namespace {
QString pointerTool;
QString dropTarget;

QByteArray run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(5000);
    return process.readAllStandardOutput();
}

/// The centre of the window titled `title` in sway's layout, if it is there.
std::optional<QPoint> centreOf(const QString& title)
{
    const QJsonDocument tree = QJsonDocument::fromJson(run("swaymsg", {"-t", "get_tree"}));
    std::optional<QPoint> found;
    std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
        if (node.value("name").toString() == title) {
            const QJsonObject r = node.value("rect").toObject();
            found = QPoint(r.value("x").toInt() + r.value("width").toInt() / 2,
                           r.value("y").toInt() + r.value("height").toInt() / 2);
        }
        for (const char* key : {"nodes", "floating_nodes"}) {
            for (const QJsonValue& child : node.value(key).toArray())
                walk(child.toObject());
        }
    };
    walk(tree.object());
    return found;
}

/// Waits in an event loop of its own until `done` holds or `ms` have passed. Unlike
/// QTest::qWait, which only polls, the loop sleeps between events, and the Wayland connection
/// sends what was queued before it does.
bool waitUntil(const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start(20);
    loop.exec();
    return done();
}

/// Drags a file from wherever it is pressed; keeps what the drag returned.
class DragSource final : public QWidget {
public:
    using QWidget::QWidget;
    std::optional<Qt::DropAction> result;

protected:
    void mousePressEvent(QMouseEvent*) override { m_pressed = true; }
    void mouseMoveEvent(QMouseEvent*) override
    {
        if (!std::exchange(m_pressed, false))
            return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile("/tmp/dragged.txt")});
        drag->setMimeData(data);
        result = PanelDrag::exec(drag, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_pressed = false; }

private:
    bool m_pressed = false;
};
/// Takes every drop of files as a copy; keeps the URLs dropped.
class DropSink final : public QWidget {
public:
    explicit DropSink(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }
    QList<QUrl> dropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { take(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { take(event); }
    void dropEvent(QDropEvent* event) override
    {
        take(event);
        dropped = event->mimeData()->urls();
    }

private:
    static void take(QDropEvent* event)
    {
        if (!event->mimeData()->hasUrls())
            return event->ignore();
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
};
} // namespace

class TestWaylandPanelDrag final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(qEnvironmentVariableIsSet("SWAYSOCK"));
        for (const QStringList& args :
             {QStringList{m_dir.filePath("copy")}, QStringList{"--move", m_dir.filePath("move")}}) {
            auto* target = new QProcess(this);
            target->start(dropTarget, args);
            QVERIFY(target->waitForStarted());
        }
        QTRY_VERIFY_WITH_TIMEOUT(centreOf("drop target") && centreOf("move drop target"), 10000);
        run("swaymsg", {"[title=\"^drop target$\"] floating enable, move position 800 100"});
        run("swaymsg", {"[title=\"^move drop target$\"] floating enable, move position 800 550"});
        QTest::qWait(500);
    }

    void cleanupTestCase()
    {
        for (QProcess* target : findChildren<QProcess*>())
            target->kill();
    }

    void reportsTheTargetsAction_data()
    {
        QTest::addColumn<QString>("target"); // a window's title; empty: the bare desktop
        QTest::addColumn<int>("action");
        QTest::newRow("a window that copies") << "drop target" << int(Qt::CopyAction);
        QTest::newRow("a window that moves") << "move drop target" << int(Qt::MoveAction);
        QTest::newRow("the bare desktop") << QString() << int(Qt::IgnoreAction);
        QTest::newRow("another panel that copies") << "panel" << int(Qt::CopyAction);
    }
    void reportsTheTargetsAction()
    {
        QFETCH(QString, target);
        QFETCH(int, action);
        PanelWindow panel(false);
        auto* source = new DragSource(&panel);
        panel.setFrame({100, 680, 300, 200}); // top left at 100,200 of the 1920x1080 output
        source->setGeometry(panel.rect());
        panel.orderFront();
        // Another panel below it, which takes files.
        PanelWindow other(false);
        auto* sink = new DropSink(&other);
        other.setFrame({100, 180, 300, 200}); // top left at 100,700
        sink->setGeometry(other.rect());
        other.orderFront();
        QTRY_VERIFY_WITH_TIMEOUT(panel.isExposed() && other.isExposed(), 10000);
        QVERIFY(panel.layerSurface()); // the path under test

        const QPoint from(250, 300);
        const QPoint to = target.isEmpty()    ? QPoint(1500, 700)
                          : target == "panel" ? QPoint(250, 800)
                                              : centreOf(target).value_or(QPoint());
        QVERIFY(!to.isNull());
        QStringList steps{"move",
                          QString::number(from.x()),
                          QString::number(from.y()),
                          "sleep",
                          "200",
                          "down",
                          "sleep",
                          "100"};
        for (int i = 1; i <= 20; ++i) {
            steps << "move" << QString::number(from.x() + (to.x() - from.x()) * i / 20)
                  << QString::number(from.y() + (to.y() - from.y()) * i / 20) << "sleep"
                  << "20";
        }
        steps << "sleep"
              << "300"
              << "up"
              << "sleep"
              << "200";
        // Started, not waited for: the drag runs in this thread's event loop meanwhile.
        QProcess pointer;
        pointer.start(pointerTool, steps);
        QVERIFY(waitUntil([&] { return pointer.state() == QProcess::NotRunning; }, 15000));
        QVERIFY(waitUntil([&] { return source->result.has_value(); }, 5000));
        QCOMPARE(int(*source->result), action);
        // Our own drag's data reached our own panel as it was.
        if (target == "panel")
            QCOMPARE(sink->dropped, QList<QUrl>{QUrl::fromLocalFile("/tmp/dragged.txt")});
    }

private:
    QTemporaryDir m_dir;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        qCritical("usage: wayland_paneldrag POINTER_TOOL DROP_TARGET");
        return 2;
    }
    pointerTool = QString::fromLocal8Bit(argv[1]);
    dropTarget = QString::fromLocal8Bit(argv[2]);
    TestWaylandPanelDrag test;
    return QTest::qExec(&test, 1, argv);
}
#include "wayland_paneldrag.moc"
