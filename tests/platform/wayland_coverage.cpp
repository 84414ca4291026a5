// Runs under scripts/with-sway: in a Wayland session a panel in plain sight keeps counting as
// seen, though sway keeps the X11 window of a hidden workspace mapped above it at its place.
#include "PanelWindow.h"
#include "X11Desktop.h"
#include "X11WindowStack.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

namespace {
bool swaymsg(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("swaymsg"), args);
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

/// The mapped top-level window above `below` in the server's stack that wholly covers it.
bool coveredInTheStack(quint32 below)
{
    X11WindowStack* stack = X11WindowStack::instance();
    const QList<X11WindowStack::Window>& windows = stack->windows();
    const quint32 top = stack->topLevelOf(below);
    qsizetype index = -1;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (windows[i].id == top)
            index = i;
    }
    if (index < 0)
        return false;
    for (qsizetype j = index + 1; j < windows.size(); ++j) {
        if (windows[j].mapped && windows[j].drawn &&
            windows[j].geometry.contains(windows[index].geometry))
            return true;
    }
    return false;
}
} // namespace

class TestWaylandCoverage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aWindowOfAHiddenWorkspaceCoversNothing()
    {
        QVERIFY(qEnvironmentVariableIsSet("SWAYSOCK"));
        PanelWindow panel(false);
        panel.setFrame({100, 100, 300, 200});
        panel.orderFront();
        QTRY_VERIFY_WITH_TIMEOUT(panel.isExposed(), 10000);

        // A terminal beside the panel, which has the focus on this workspace; another on
        // workspace 2, filling it; then back to the panel's workspace, where the focus goes
        // back to the first terminal.
        QProcess beside;
        beside.start(QStringLiteral("xterm"), {"-T", "beside"});
        QVERIFY(beside.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(X11Desktop::clientWindows().size() == 2, 10000);
        QVERIFY(swaymsg({"workspace", "2"}));
        QProcess terminal;
        terminal.start(QStringLiteral("xterm"), {"-T", "elsewhere"});
        QVERIFY(terminal.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(coveredInTheStack(quint32(panel.winId())), 10000);
        QVERIFY(swaymsg({"workspace", "1"}));
        QTest::qWait(500);
        // What makes the case: still mapped and above the panel in the X server's stack.
        QVERIFY(coveredInTheStack(quint32(panel.winId())));
        QVERIFY(panel.isExposed());

        for (QProcess* p : {&terminal, &beside}) {
            p->kill();
            p->waitForFinished();
        }
    }
};

QTEST_MAIN(TestWaylandCoverage)
#include "wayland_coverage.moc"
