// Runs under scripts/with-sway: a panel drawn as a layer surface counts as unseen while a
// fullscreen native window covers its output (sway stops answering its frames then), and as
// seen again once the window leaves fullscreen.
#include "PanelPresentation.h"
#include "PanelWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {
QByteArray swaymsg(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("swaymsg"), args);
    if (!process.waitForFinished(5000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

bool hasWindow(const QJsonObject& node, const QString& appId)
{
    if (node.value(u"app_id"_qs).toString() == appId)
        return true;
    for (const auto* key : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(key)).toArray()) {
            if (hasWindow(child.toObject(), appId))
                return true;
        }
    }
    return false;
}
} // namespace

class TestWaylandLayerCoverage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fullscreenWindowCoversTheLayerPanel()
    {
        QVERIFY(qEnvironmentVariableIsSet("SWAYSOCK"));
        QVERIFY(PanelPresentation::layerSurfacesInUse());
        PanelWindow panel(false);
        panel.setFrame({100, 100, 300, 200});
        // A widget that ticks, as a clock does: it draws a frame a few times a second.
        auto* label = new QLabel(&panel);
        label->setGeometry(0, 0, 300, 200);
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, label, [&] {
            ++ticks;
            label->setText(QString::number(ticks));
        });
        tick.start(100);
        int changes = 0;
        connect(&panel, &PanelWindow::exposedChanged, this, [&] { ++changes; });
        panel.orderFront();
        QTRY_VERIFY_WITH_TIMEOUT(panel.isExposed(), 10000);

        // A native terminal over it, tiled (it fills the workspace), then fullscreen. Tiled,
        // sway still answers the panel's frames, so it counts as seen: that case goes unnoticed.
        const QString appId = u"org.freedesktop.weston.wayland-terminal"_qs;
        QProcess terminal;
        terminal.start(u"weston-terminal"_qs, {});
        QVERIFY(terminal.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            hasWindow(QJsonDocument::fromJson(swaymsg({"-t", "get_tree"})).object(), appId),
            10000);
        QTest::qWait(1500);
        QVERIFY2(panel.isExposed(), "a tiled window over the panel made it unseen");

        const QString target = u"[app_id=\""_qs + appId + u"\"]"_qs;
        QVERIFY(!swaymsg({target, u"fullscreen"_qs, u"enable"_qs}).isNull());
        QElapsedTimer covered;
        covered.start();
        QTRY_VERIFY_WITH_TIMEOUT(!panel.isExposed(), 10000);
        qInfo("unseen %lld ms after the window went fullscreen", covered.elapsed());

        QVERIFY(!swaymsg({target, u"fullscreen"_qs, u"disable"_qs}).isNull());
        QElapsedTimer shown;
        shown.start();
        QTRY_VERIFY_WITH_TIMEOUT(panel.isExposed(), 10000);
        qInfo("seen again %lld ms after the window left fullscreen; %d changes of exposure",
              shown.elapsed(), changes);
        QCOMPARE(changes, 3); // seen, unseen, seen
        terminal.kill();
        terminal.waitForFinished();
    }
};

QTEST_MAIN(TestWaylandLayerCoverage)
#include "wayland_layercoverage.moc"
