// The widget chrome inside real panels, under scripts/with-desktop: a real X server and
// window manager, real pointer events from xdotool.
#include "AppStore.h"
#include "DesktopWindowManager.h"
#include "DragRegionView.h"
#include "LastScreenSignature.h"
#include "QtDisplayArrangement.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "TestMode.h"
#include "Ticker.h"
#include "WidgetPanel.h"
#include "X11Desktop.h"
#include "chrome/ChromeButton.h"
#include "chrome/EditOverlay.h"
#include "chrome/HoverHandles.h"
#include "chrome/WidgetContextMenu.h"
#include "chrome/WidgetHost.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Runs the tool to its end and returns true only for a normal exit with code 0; a failed start or
// a run of more than five seconds gives false. waitForFinished() blocks without running this
// process's event loop, so the widgets react only once a later QTRY macro lets events through.
bool xdotool(const QStringList& args)
{
    X11Desktop::flush();
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool movePointer(QPoint at)
{
    // The first move stops one pixel off on both axes, so the second is a real movement even when
    // the pointer already rests on the target. With --sync the tool returns after the pointer has
    // moved.
    return xdotool({"mousemove", QString::number(at.x() + 1), QString::number(at.y() + 1)})
        && xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
}

QPoint centreOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }
} // namespace

class TestChromeX11 final : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<QtDisplayArrangement> m_displays;
    std::unique_ptr<SessionSignals> m_session;
    std::unique_ptr<Ticker> m_ticker;
    std::unique_ptr<DesktopWindowManager> m_manager;

    // Zones are skipped because they have no capsule, which the drag test needs. The result is
    // null when there are only zones, and init() fails in that case.
    WidgetModelPtr firstWidget() const
    {
        for (const WidgetModelPtr& m : m_store->widgets()) {
            if (m->kind() != WidgetKind::zone)
                return m;
        }
        return {};
    }
    // Gives null while the panel or its host does not exist yet, so init() can poll it until both
    // are there.
    WidgetHost* hostOf(const WidgetModelPtr& m) const
    {
        WidgetPanel* panel = m_manager->panel(m->id());
        return panel ? panel->findChild<WidgetHost*>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { TestMode::enable(); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // The folder is new and empty and nothing here adds a widget, so the one that
        // firstWidget() finds has to come from load() or start().
        m_store = std::make_unique<AppStore>(m_dir->path());
        m_store->setMainVisibleFrame(&ScreenCoordinates::mainVisibleFrame);
        m_store->load();
        m_displays = std::make_unique<QtDisplayArrangement>();
        m_session = std::make_unique<SessionSignals>();
        m_ticker = std::make_unique<Ticker>();
        m_manager = std::make_unique<DesktopWindowManager>(*m_store, *m_displays, *m_session,
                                                           *m_ticker);
        m_manager->start();
        QVERIFY(firstWidget());
        QTRY_VERIFY(hostOf(firstWidget()) && hostOf(firstWidget())->isVisible());
    }

    // The pointer goes to the corner so that the next test does not begin with a panel under it.
    // The manager was built on a reference to the store and therefore goes first. The signature
    // provider is static and would otherwise carry over into the next test.
    void cleanup()
    {
        xdotool({"mousemove", "0", "0"});
        m_manager.reset();
        m_store.reset();
        LastScreenSignature::setProvider({});
    }

    void everyPanelHostsTheChrome()
    {
        for (const WidgetModelPtr& m : m_store->widgets()) {
            WidgetHost* host = hostOf(m);
            QVERIFY(host);
            // A child's geometry is relative to its parent, so equality with the panel's rect()
            // means the host starts at (0, 0) and leaves no margin.
            QCOMPARE(host->geometry(), m_manager->panel(m->id())->rect());
        }
    }

    void hoverShowsTheHandles()
    {
        const WidgetModelPtr model = firstWidget();
        WidgetHost* host = hostOf(model);
        QVERIFY(movePointer(centreOf(host)));
        QTRY_VERIFY(host->isHovered());
        // isShown() is checked at once because it changes together with the hover state, while
        // opacity() and isVisible() lag behind by the length of the fade and have to be polled.
        QVERIFY(host->hoverHandles()->isShown());
        QTRY_COMPARE(host->hoverHandles()->opacity(), 1.0);
        QVERIFY(movePointer({2, 2}));
        QTRY_VERIFY(!host->isHovered());
        QTRY_VERIFY(!host->hoverHandles()->isVisible());

        // The lock does not stop hover tracking: isHovered() still turns true, and only the
        // handles stay away.
        model->setBool(QStringLiteral("locked"), true);
        QVERIFY(movePointer(centreOf(host)));
        QTRY_VERIFY(host->isHovered());
        QVERIFY(!host->hoverHandles()->isShown());
    }

    void theCapsuleMovesTheWidget()
    {
        const WidgetModelPtr model = firstWidget();
        WidgetHost* host = hostOf(model);
        QVERIFY(movePointer(centreOf(host)));
        QTRY_COMPARE(host->hoverHandles()->opacity(), 1.0);
        const CodableRect before = model->frame();
        const QPoint from = centreOf(host->hoverHandles()->capsuleRegion());
        QVERIFY(movePointer(from));
        QVERIFY(xdotool({"mousedown", "1"}));
        // The steps end 160 pixels left of and 120 below the press. Screen y grows downward, so
        // dragging down has to lower the model's y.
        for (int step = 1; step <= 4; ++step)
            QVERIFY(xdotool({"mousemove", QString::number(from.x() - 40 * step),
                             QString::number(from.y() + 30 * step)}));
        QVERIFY(xdotool({"mouseup", "1"}));
        QTRY_VERIFY(!(model->frame() == before));
        QVERIFY(model->frame().x < before.x);
        QVERIFY(model->frame().y < before.y); // y grows upward
    }

    void editModeOverlayTakesTheClicks()
    {
        const WidgetModelPtr model = firstWidget();
        WidgetHost* host = hostOf(model);
        m_store->edit().setEditing(true);
        QTRY_VERIFY(host->editOverlay()->isVisible());

        // Dragging the surface moves the widget and highlights the overlay meanwhile.
        const CodableRect before = model->frame();
        // The press has to land on the overlay's move surface and miss its buttons and grip; in a
        // 240 by 160 host this point is (80, 140).
        const QPoint from = host->mapToGlobal(QPoint(host->width() / 3, host->height() - 20));
        QVERIFY(movePointer(from));
        QVERIFY(xdotool({"mousedown", "1"}));
        QVERIFY(xdotool({"mousemove", QString::number(from.x() - 60), QString::number(from.y() + 50)}));
        // The button is still down here, so the dragging state can be polled before the release
        // ends it.
        QTRY_VERIFY(host->editOverlay()->isDragging());
        QVERIFY(xdotool({"mouseup", "1"}));
        QTRY_VERIFY(!host->editOverlay()->isDragging());
        QTRY_VERIFY(!(model->frame() == before));

        // The overlay's buttons are reachable above the panel's own regions.
        const int count = m_store->widgets().size();
        QVERIFY(movePointer(centreOf(host->editOverlay()->duplicateButton())));
        QVERIFY(xdotool({"click", "1"}));
        QTRY_COMPARE(m_store->widgets().size(), count + 1);
        QVERIFY(movePointer(centreOf(host->editOverlay()->removeButton())));
        QVERIFY(xdotool({"click", "1"}));
        QTRY_COMPARE(m_store->widgets().size(), count);
        // The shared pointer keeps the model alive after its removal, so its id can still be
        // looked up; the host may be gone and is not touched again.
        QVERIFY(!m_store->model(model->id()));
        m_store->edit().setEditing(false);
    }

    void rightClickOpensTheMenu()
    {
        const WidgetModelPtr model = firstWidget();
        WidgetHost* host = hostOf(model);
        QVERIFY(movePointer(centreOf(host)));
        QVERIFY(xdotool({"click", "3"}));
        QTRY_VERIFY(host->findChild<WidgetContextMenu*>());
        WidgetContextMenu* menu = host->findChild<WidgetContextMenu*>();
        QTRY_VERIFY(menu->isVisible());
        menu->action(QStringLiteral("Float Above Windows"))->trigger();
        // The action writes the flag before trigger() returns, while the panel is given time to
        // follow.
        QVERIFY(model->boolean(QStringLiteral("floating"), false));
        QTRY_VERIFY(m_manager->panel(model->id())->isFloating());
    }
};

QTEST_MAIN(TestChromeX11)
#include "chrome_x11.moc"
