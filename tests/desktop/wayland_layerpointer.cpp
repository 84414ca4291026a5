// Runs under scripts/with-sway with the tests' virtual pointer (TESSALY_POINTER_TOOL): over a panel drawn as a layer
// surface, where XWayland never sees the pointer, "where the pointer is" is the panel's own
// pointer position, and a menu opened there lands at it (its geometry as Qt has it).
#include "PanelPresentation.h"
#include "PanelWindow.h"
#include "PointerPosition.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QProcess>
#include <QTest>

class TestWaylandLayerPointer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuOpensWhereThePointerIs()
    {
        const QString tool = qEnvironmentVariable("TESSALY_POINTER_TOOL");
        QVERIFY2(!tool.isEmpty(), "TESSALY_POINTER_TOOL names the virtual pointer");
        QVERIFY(PanelPresentation::layerSurfacesInUse());
        PanelWindow panel(false);
        panel.setFrame({100, 100, 300, 200});
        panel.orderFront();
        QTRY_VERIFY_WITH_TIMEOUT(panel.isExposed(), 10000);

        // One device for both places, as a mouse (a seat without a device has the pointer
        // nowhere). The seat gains its pointer with the tool's device, so the first motion may
        // come before our client has one: it goes to the empty desktop, and the pointer enters
        // the panel after.
        const QPoint first = panel.geometry().center();
        const QPoint second = panel.geometry().topLeft() + QPoint(20, 30);
        const auto number = [](int value) { return QString::number(value); };
        QProcess pointer;
        pointer.start(tool, {u"move"_qs, number(5), number(5), u"sleep"_qs,
                             u"300"_qs, u"move"_qs, number(first.x()), number(first.y()),
                             u"sleep"_qs, u"3000"_qs, u"move"_qs, number(second.x()),
                             number(second.y()), u"sleep"_qs, u"3000"_qs});
        QVERIFY(pointer.waitForStarted());
        for (const QPoint& target : {first, second}) {
            QTRY_COMPARE_WITH_TIMEOUT(PointerPosition::global(), target, 4000);
            // What Qt knows is XWayland's: it never saw the pointer come here.
            QVERIFY(QCursor::pos() != target);

            QMenu menu;
            menu.addAction(u"Share"_qs);
            menu.popup(PointerPosition::global());
            QTRY_VERIFY(menu.isVisible());
            QCOMPARE(menu.geometry().topLeft(), target);
            menu.close();
        }
        QTRY_VERIFY_WITH_TIMEOUT(pointer.state() == QProcess::NotRunning, 10000);
    }
};

QTEST_MAIN(TestWaylandLayerPointer)
#include "wayland_layerpointer.moc"
