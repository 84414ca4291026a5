// Runs under scripts/with-desktop: the cached stack of top-level windows against what the X
// server says, through moves, restacking, maps, unmaps and new and closed windows, and the
// requests it needs for them.
#include "X11Desktop.h"
#include "X11WindowStack.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using Windows = QList<X11WindowStack::Window>;

namespace {
/// The server's own answer, read afresh: the root window's children bottom to top.
Windows serverStack()
{
    xcb_connection_t* c = X11Desktop::connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    Windows out;
    if (!tree)
        return out;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr),
            &std::free);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr), &std::free);
        if (!a || !g)
            continue;
        const int b = g->border_width;
        out.append({children[i], QRect(g->x, g->y, g->width + 2 * b, g->height + 2 * b),
                    a->map_state != XCB_MAP_STATE_UNMAPPED,
                    a->_class != XCB_WINDOW_CLASS_INPUT_ONLY});
    }
    return out;
}

bool xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString describe(const Windows& windows)
{
    QString out;
    for (const auto& w : windows)
        QDebug(&out) << Qt::hex << w.id << Qt::dec << w.geometry << w.mapped << ";";
    return out;
}
} // namespace

class TestX11WindowStack final : public QObject {
    Q_OBJECT
private:
    X11WindowStack* m_stack = nullptr;

    /// The stack as the events have left it equals the server's at some moment: waits for the
    /// events and for the window manager, which on a busy machine can take seconds. (Each
    /// comparison is one snapshot of both; the server may move on between two of them.)
    void inStep()
    {
        X11Desktop::flush();
        QDeadlineTimer deadline(20000);
        Windows cached;
        Windows server;
        do {
            QTest::qWait(20);
            cached = m_stack->windows();
            server = serverStack();
            if (cached == server)
                return;
        } while (!deadline.hasExpired());
        QFAIL(qPrintable(QStringLiteral("cached: %1\nserver: %2").arg(describe(cached),
                                                                      describe(server))));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_stack = X11WindowStack::instance();
        QVERIFY(m_stack);
        QCOMPARE(X11WindowStack::instance(), m_stack);
        inStep();
    }

    void followsOurWindowsAndAnothersWithoutAsking()
    {
        // Windows of ours, framed by the window manager.
        std::vector<std::unique_ptr<QWidget>> own;
        for (int i = 0; i < 4; ++i) {
            own.push_back(std::make_unique<QWidget>());
            own.back()->setGeometry(100 + i * 220, 100, 200, 150);
            own.back()->show();
        }
        // And another program's.
        QProcess xterm;
        xterm.start(QStringLiteral("xterm"), {"-geometry", "40x10+300+500", "-T", "other"});
        const auto otherWindow = [] {
            QSet<quint64> ours;
            for (const QWidget* w : QApplication::topLevelWidgets())
                ours.insert(w->winId());
            for (const auto& w : X11Desktop::clientWindows()) {
                if (w.viewable && !ours.contains(w.id))
                    return w.id;
            }
            return quint64(0);
        };
        QTRY_VERIFY_WITH_TIMEOUT(otherWindow() != 0, 20000);
        const quint64 other = otherWindow();
        inStep();

        // Moves, of all of ours in one burst and of the other one step by step, cost nothing.
        const quint64 before = m_stack->requestCount();
        for (int step = 1; step <= 5; ++step) {
            for (int i = 0; i < 4; ++i)
                own[i]->move(100 + i * 220 + step * 13, 100 + step * 17);
            QVERIFY(xdotool({"windowmove", QString::number(other), QString::number(300 + step * 31),
                             QString::number(500 - step * 19)}));
            inStep();
        }
        // Restacking: raised and lowered, by us and by the window manager.
        own[0]->raise();
        inStep();
        QVERIFY(xdotool({"windowraise", QString::number(other)}));
        inStep();
        own[3]->lower();
        inStep();
        QCOMPARE(m_stack->requestCount(), before);

        // New and closed windows are read afresh, once each. (Unmapping a managed window
        // ends the window manager's frame; mapping it again makes a new one.)
        own[1]->hide();
        inStep();
        own[1]->show();
        inStep();
        xterm.kill();
        xterm.waitForFinished();
        inStep();
        own.clear();
        inStep();
        QWidget late;
        late.setGeometry(500, 300, 300, 200);
        late.show();
        inStep();
        late.move(520, 310);
        inStep();
    }

    void theTopLevelOfAWindowIsItsFrame()
    {
        QWidget framed;
        framed.setGeometry(200, 200, 300, 200);
        framed.show();
        inStep();
        const quint32 id = quint32(framed.winId());
        // Reparented into the window manager's frame.
        QTRY_VERIFY_WITH_TIMEOUT(m_stack->topLevelOf(id) != id, 20000);
        const quint32 frame = m_stack->topLevelOf(id);
        // Listed as shown, around the window, once the manager has mapped it.
        const auto listed = [&] {
            for (const auto& w : m_stack->windows()) {
                if (w.id == frame && w.mapped && w.geometry.contains(framed.geometry()))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(listed(), qPrintable(describe(m_stack->windows())), 20000);
        inStep();
        // Asked once; after that the answer is kept.
        const quint64 before = m_stack->requestCount();
        QCOMPARE(m_stack->topLevelOf(id), frame);
        QCOMPARE(m_stack->requestCount(), before);
        QCOMPARE(m_stack->topLevelOf(0), 0u);
    }
};

QTEST_MAIN(TestX11WindowStack)
#include "x11_windowstack.moc"
