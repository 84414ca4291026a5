/*
 * Plays mouse gestures on DragRegionView and checks what they do to the panel, the widget model
 * and the callbacks. addModel() puts a widget into the store, panelFor() gives it a panel with one
 * region that moves and one that resizes, and send() or drag() deliver mouse events straight to a
 * region. During a drag just the window moves; the release writes the frame to the model. A
 * gesture that is cut short must write nothing, put the window back and restore the cursor.
 */
#include "AppStore.h"
#include "DragRegionView.h"
#include "FakeDisplayArrangement.h"
#include "QuietRaise.h"
#include "TestMode.h"
#include "WidgetPanel.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(CodableRect)

namespace {
// A's visible frame ends at x = 800 and y = 570; B starts right where A ends.
const ScreenInfo screenA{QStringLiteral("A"), {0, 0, 800, 600}, {0, 0, 800, 570}};
const ScreenInfo screenB{QStringLiteral("B"), {800, 0, 800, 600}, {800, 0, 800, 600}};

/// Records the context menu requests that reach the panel.
class MenuCatcher final : public QObject {
public:
    int menus = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ContextMenu)
            ++menus;
        // Passes the event on, so the panel still handles it as usual.
        return false;
    }
};
} // namespace

class TestDragRegion final : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<FakeDisplayArrangement> m_displays;
    // Owns the panels. The regions are children of their panel and die with it, so the maps below
    // hold bare pointers that are valid just as long.
    std::vector<std::unique_ptr<WidgetPanel>> m_panels;
    // The regions the chrome would place: the whole surface moves, a corner grip resizes.
    QHash<WidgetPanel*, DragRegionView*> m_movers;
    QHash<WidgetPanel*, DragRegionView*> m_resizers;
    QList<bool> m_active;
    QList<int> m_clicks;

    // Builds a widget with exactly this frame and config and appends it to the store's list. The
    // list is a copy, so it has to be set again for the store to take the widget in.
    WidgetModelPtr addModel(WidgetKind kind, const CodableRect& frame, const ConfigMap& config = {})
    {
        WidgetItem item;
        item.id = QUuid::createUuid();
        item.kind = kind;
        item.frame = frame;
        item.config = config;
        auto model = std::make_shared<WidgetModel>(item);
        model->setStore(m_store.get());
        auto list = m_store->widgets();
        list.append(model);
        m_store->setWidgets(list);
        return model;
    }
    // Leave mirrorOn empty for the widget's own panel, or pass a display key to get the mirror on
    // that display. Both regions report into the shared m_active and m_clicks.
    WidgetPanel* panelFor(const WidgetModelPtr& model, std::optional<QString> mirrorOn = {})
    {
        m_panels.push_back(std::make_unique<WidgetPanel>(model, *m_store, *m_displays, mirrorOn));
        WidgetPanel* panel = m_panels.back().get();
        panel->orderFront();
        auto* mover = new DragRegionView(panel);
        // Covers the whole panel and is left in its default mode, which moves.
        mover->setGeometry(panel->rect());
        auto* resizer = new DragRegionView(panel);
        resizer->setMode(WindowTracker::Mode::resize);
        // An 18 x 18 grip in the bottom right corner, as Qt's y counts down.
        resizer->setGeometry(panel->width() - 18, panel->height() - 18, 18, 18);
        for (DragRegionView* region : {mover, resizer}) {
            region->setModel(model);
            region->setOnActive([this](bool on) { m_active.append(on); });
            region->setOnClick([this](int count) { m_clicks.append(count); });
            region->show(); // the panel is on screen already
        }
        m_movers.insert(panel, mover);
        m_resizers.insert(panel, resizer);
        return panel;
    }
    /// A global point (y up) as Qt's screen position.
    static QPointF qt(QPointF global) { return {global.x(), PanelWindow::flipHeight() - global.y()}; }
    // Takes a global point with y up and sends the event directly, without Qt's search for the
    // widget under the mouse. The handler has finished when this returns.
    static void send(QWidget* target, QEvent::Type type, QPointF global,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF screen = qt(global);
        // Worked out anew for each event: the panel moves during a drag, so the same screen point
        // gets another local position.
        const QPointF local = target->mapFromGlobal(screen);
        // Qt's convention: a release no longer lists its button as held, and a move names no
        // button as its cause but does list the held one.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, screen, button, held, modifiers);
        QCoreApplication::sendEvent(target, &event);
    }
    /// Presses at `from`, moves through `path` (offsets from `from`, y up), releases at the end.
    static void drag(QWidget* region, QPointF from, const QList<QPointF>& path)
    {
        send(region, QEvent::MouseButtonPress, from);
        // With an empty path the release lands on the press, which makes a plain click.
        QPointF at = from;
        for (const QPointF& step : path) {
            at = from + step;
            send(region, QEvent::MouseMove, at);
        }
        send(region, QEvent::MouseButtonRelease, at);
    }
    static QPointF centre(const CodableRect& r) { return {r.midX(), r.midY()}; }

private Q_SLOTS:
    void initTestCase()
    {
        TestMode::enable();
        silenceRaiseWarnings();
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_dir->path());
        m_store->load();
        m_store->setWidgets({}); // each test places its own widgets
        m_displays = std::make_unique<FakeDisplayArrangement>();
        m_displays->setArrangement({{screenA}, 0});
        m_store->edit().setEditing(true);
        m_active.clear();
        m_clicks.clear();
    }
    void cleanup()
    {
        // The maps go first, as their pointers end with the panels, and the panels go before the
        // store they were built on.
        m_movers.clear();
        m_resizers.clear();
        m_panels.clear();
        m_store.reset();
    }

    void moveSnaps_data()
    {
        QTest::addColumn<bool>("magnets");
        QTest::addColumn<double>("dx");
        QTest::addColumn<QPointF>("origin");
        // The widget starts at x = 90.
        QTest::newRow("grid: 109 goes to 100") << false << 19.0 << QPointF(100, 300);
        // Grid lines are 20 apart and the nearest one wins: 90 + 21 = 111 is nearer to 120, while
        // 109 is nearer to 100.
        QTest::newRow("grid: 111 goes to 120") << false << 21.0 << QPointF(120, 300);
        // The edge at 115 is 6 away from 109. The magnet wins over the grid line at 100.
        QTest::newRow("magnet: 109 goes to a right edge at 115") << true << 19.0 << QPointF(115, 300);
        // 90 + 650 = 740 would leave the screen, so x stops at 800 - 200 = 600.
        QTest::newRow("kept inside the visible frame") << false << 650.0 << QPointF(600, 300);
    }
    void moveSnaps()
    {
        QFETCH(bool, magnets);
        QFETCH(double, dx);
        QFETCH(QPointF, origin);
        m_store->setGridSize(20);
        m_store->setMagneticEdges(magnets);
        // Magnets work at a distance in height too: this widget ends at y = 120 and the dragged
        // one starts at 300. In the rows without magnets its edge has no effect.
        addModel(WidgetKind::notes, {15, 20, 100, 100}); // right edge at 115, far below
        const auto model = addModel(WidgetKind::notes, {90, 300, 200, 150});
        WidgetPanel* panel = panelFor(model);
        QSignalSpy frames(model.get(), &WidgetModel::frameChanged);

        const QPointF from = centre(model->frame());
        send(m_movers.value(panel), QEvent::MouseButtonPress, from);
        send(m_movers.value(panel), QEvent::MouseMove, from + QPointF(dx / 2, 0));
        send(m_movers.value(panel), QEvent::MouseMove, from + QPointF(dx, 0));
        QCOMPARE(QPointF(panel->frame().x, panel->frame().y), origin);
        QCOMPARE(frames.size(), 0); // only the window moves while dragging
        send(m_movers.value(panel), QEvent::MouseButtonRelease, from + QPointF(dx, 0));
        // One change for the whole gesture, however many moves came before it.
        QCOMPARE(frames.size(), 1);
        QCOMPARE(model->frame(), (CodableRect{origin.x(), origin.y(), 200, 150}));
        QCOMPARE(m_active, (QList<bool>{true, false}));
        QVERIFY(m_clicks.isEmpty());
        QVERIFY(m_store->hasPendingSave()); // written 0.6 s later
    }

    // A gesture counts as a click until the mouse is as far from the press as the threshold.
    void clicksAndThresholds()
    {
        const auto model = addModel(WidgetKind::notes, {100, 300, 200, 150});
        WidgetPanel* panel = panelFor(model);
        DragRegionView* region = m_movers.value(panel);
        const QPointF from = centre(model->frame());

        drag(region, from, {}); // a plain click, threshold 0
        region->setThreshold(2);
        // The two points lie 1.41 and 1.98 from the press but 2.43 from each other, so the
        // distance must be measured from the press and not from the last point.
        drag(region, from, {{1, 1}, {1.4, -1.4}}); // never 2 points away
        QCOMPARE(m_clicks, (QList<int>{1, 1}));
        QVERIFY(m_active.isEmpty());
        QCOMPARE(model->frame(), (CodableRect{100, 300, 200, 150}));

        send(region, QEvent::MouseButtonPress, from);
        send(region, QEvent::MouseButtonRelease, from);
        // Qt sends a double click in place of the second press. Each release reports its count, so
        // the pair gives 1 and then 2.
        send(region, QEvent::MouseButtonDblClick, from);
        send(region, QEvent::MouseButtonRelease, from);
        QCOMPARE(m_clicks, (QList<int>{1, 1, 1, 2}));

        drag(region, from, {{2, 0}}); // exactly the threshold starts a drag
        QCOMPARE(m_active, (QList<bool>{true, false}));
        // A drag ends without a click, so the count stays at four.
        QCOMPARE(m_clicks.size(), 4);
    }

    // The press decides: with Control held it becomes a context menu request to the panel, and the
    // rest of the gesture is ignored. The release comes without Control on purpose, so letting go
    // of the key early must not turn it into a click.
    void controlClickOpensTheMenu()
    {
        const auto model = addModel(WidgetKind::notes, {100, 300, 200, 150});
        WidgetPanel* panel = panelFor(model);
        MenuCatcher catcher;
        panel->installEventFilter(&catcher);
        const QPointF from = centre(model->frame());
        send(m_movers.value(panel), QEvent::MouseButtonPress, from, Qt::ControlModifier);
        send(m_movers.value(panel), QEvent::MouseMove, from + QPointF(50, 0), Qt::ControlModifier);
        send(m_movers.value(panel), QEvent::MouseButtonRelease, from + QPointF(50, 0));
        QCOMPARE(catcher.menus, 1);
        QVERIFY(m_active.isEmpty());
        QVERIFY(m_clicks.isEmpty());
        QCOMPARE(model->frame(), (CodableRect{100, 300, 200, 150}));
    }

    void resize_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<CodableRect>("expected");
        QTest::addColumn<double>("expandedH"); // -1: not stored
        // The top left corner stays put while the bottom right one is dragged. The top edge is at
        // 300 + 150 = 450, so a height of 40 puts y at 410.
        QTest::newRow("label stops at 80 by 40")
            << int(WidgetKind::label) << ConfigMap{} << QPointF(-500, 500)
            << CodableRect{100, 410, 80, 40} << -1.0;
        // From x = 100 there is room for 800 - 100 = 700.
        QTest::newRow("stops at the right edge")
            << int(WidgetKind::notes) << ConfigMap{} << QPointF(2000, 0)
            << CodableRect{100, 300, 700, 150} << -1.0;
        // Dragging down by 100 lowers y to 200 and raises the height to 250; a zone stores that
        // height as well.
        QTest::newRow("zone keeps its expanded height")
            << int(WidgetKind::zone) << ConfigMap{} << QPointF(0, -100)
            << CodableRect{100, 200, 200, 250} << 250.0;
        // The frame changes as before, but the height of a collapsed zone is not its expanded one,
        // so nothing is stored.
        QTest::newRow("collapsed zone keeps the old one")
            << int(WidgetKind::zone) << ConfigMap{{QStringLiteral("collapsed"), true}}
            << QPointF(0, -100) << CodableRect{100, 200, 200, 250} << -1.0;
    }
    void resize()
    {
        QFETCH(int, kind);
        QFETCH(ConfigMap, config);
        QFETCH(QPointF, delta);
        QFETCH(CodableRect, expected);
        QFETCH(double, expandedH);
        m_store->setMagneticEdges(false);
        const auto model = addModel(WidgetKind(kind), {100, 300, 200, 150}, config);
        WidgetPanel* panel = panelFor(model);
        DragRegionView* grip = m_resizers.value(panel);
        // 4 in from the right and bottom edges, well within the grip. minY() is the bottom because
        // y counts up.
        const QPointF corner(model->frame().maxX() - 4, model->frame().minY() + 4);
        drag(grip, corner, {delta / 2, delta});
        QCOMPARE(model->frame(), expected);
        QCOMPARE(model->number(QStringLiteral("expandedH"), -1), expandedH);
    }

    // A mirror's drag is carried back to the home display by the share of slack used. The mirror
    // starts at 800 + 600 * 100 / 600 = 900 and 500 further is 1400, the end of B's slack, so the
    // widget ends at 800 - 200 = 600.
    void movingAMirrorMovesTheWidgetOnItsDisplay()
    {
        m_displays->setArrangement({{screenA, screenB}, 0});
        m_store->setMagneticEdges(false);
        const auto model = addModel(WidgetKind::notes, {100, 100, 200, 150});
        WidgetPanel* mirror = panelFor(model, QStringLiteral("B"));
        QVERIFY(mirror->frame().x >= 800);
        // To the right edge of B: the widget goes to the right edge of A.
        drag(m_movers.value(mirror), centre(mirror->frame()), {{200, 0}, {500, 0}});
        QCOMPARE(mirror->frame().x, 1400.0);
        QCOMPARE(model->frame().x, 600.0);
        QCOMPARE(model->frame().w, 200.0);
    }

    // The ways in which a drag can end without its own release, in both modes where they may
    // differ.
    void dragsThatLoseTheirRegionEnd_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("mode");
        QTest::newRow("edit mode ends: the region hides") << "hideRegion" << int(WindowTracker::Mode::move);
        QTest::newRow("the panel is ordered out") << "orderOut" << int(WindowTracker::Mode::move);
        QTest::newRow("the panel is closed") << "close" << int(WindowTracker::Mode::resize);
        QTest::newRow("a grab took the release") << "lostRelease" << int(WindowTracker::Mode::move);
        QTest::newRow("resize, grab took the release") << "lostRelease" << int(WindowTracker::Mode::resize);
        QTest::newRow("a new press without a release") << "pressAgain" << int(WindowTracker::Mode::move);
    }
    // Starts a drag, breaks it in the way the row names, and checks that the cursor, the
    // callbacks, the model and the window are all as they should be afterwards.
    void dragsThatLoseTheirRegionEnd()
    {
        QFETCH(QString, how);
        QFETCH(int, mode);
        m_store->setMagneticEdges(false);
        const auto model = addModel(WidgetKind::notes, {100, 300, 200, 150});
        WidgetPanel* panel = panelFor(model);
        DragRegionView* region = WindowTracker::Mode(mode) == WindowTracker::Mode::move
                                     ? m_movers.value(panel)
                                     : m_resizers.value(panel);
        QSignalSpy frames(model.get(), &WidgetModel::frameChanged);
        const QPointF from = region->mapToGlobal(QPointF(region->rect().center()));
        // mapToGlobal() gives Qt's y down, while send() expects y up, so the point is turned over
        // first.
        const QPointF start(from.x(), PanelWindow::flipHeight() - from.y());
        send(region, QEvent::MouseButtonPress, start);
        send(region, QEvent::MouseMove, start + QPointF(40, -40));
        QVERIFY(region->isTracking());
        QVERIFY(!(panel->frame() == model->frame())); // the window follows the mouse
        // A move puts up an override cursor and a resize does not. Override cursors are
        // application-wide, so one left behind would affect every window.
        QCOMPARE(QGuiApplication::overrideCursor() != nullptr,
                 WindowTracker::Mode(mode) == WindowTracker::Mode::move);

        if (how == "hideRegion") {
            region->hide();
        } else if (how == "orderOut") {
            panel->orderOut();
        } else if (how == "close") {
            panel->close();
        } else if (how == "lostRelease") {
            // The next motion the region sees comes with the button already up.
            const QPointF screen = qt(start + QPointF(60, -60));
            // Built by hand because send() would list the left button as held during a move.
            QMouseEvent moved(QEvent::MouseMove, region->mapFromGlobal(screen), screen,
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(region, &moved);
        } else if (how == "pressAgain") {
            // The second press ends the old drag without writing it. Its own release comes at the
            // same point, so it counts as a click.
            send(region, QEvent::MouseButtonPress, start + QPointF(40, -40));
            QVERIFY(region->isTracking()); // a new drag begins from here
            send(region, QEvent::MouseButtonRelease, start + QPointF(40, -40));
        }

        QVERIFY(!region->isTracking());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // One on and one off for the broken drag. The click after a new press adds nothing, as it
        // never became a drag.
        QCOMPARE(m_active, (QList<bool>{true, false}));
        // The parentheses mean a count and a value: a single 1 after a new press, otherwise an
        // empty list.
        QCOMPARE(m_clicks, (QList<int>(how == "pressAgain" ? 1 : 0, 1)));
        QCOMPARE(frames.size(), 0);
        QCOMPARE(model->frame(), (CodableRect{100, 300, 200, 150}));
        // The window had followed the mouse, so it must return to the model's frame, or the two
        // would stay apart.
        QCOMPARE(panel->frame(), model->frame());
        // A late release writes nothing either.
        send(region, QEvent::MouseButtonRelease, start + QPointF(40, -40));
        QCOMPARE(frames.size(), 0);
        QCOMPARE(m_active.size(), 2);
    }

    void aRegionDestroyedMidDragRestoresTheCursor()
    {
        const auto model = addModel(WidgetKind::notes, {100, 300, 200, 150});
        WidgetPanel* panel = panelFor(model);
        DragRegionView* region = m_movers.value(panel);
        QSignalSpy frames(model.get(), &WidgetModel::frameChanged);
        const QPointF from = centre(model->frame());
        send(region, QEvent::MouseButtonPress, from);
        send(region, QEvent::MouseMove, from + QPointF(30, 0));
        QVERIFY(QGuiApplication::overrideCursor());
        // The widget removed over the command line or a profile switch: the panel goes.
        m_movers.remove(panel);
        m_resizers.remove(panel);
        // Destroys the panel and with it the region that is still tracking, so the region's own
        // clean-up has to take the cursor back.
        m_panels.clear();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(frames.size(), 0);
        QCOMPARE(model->frame(), (CodableRect{100, 300, 200, 150}));
    }

    // A region needs both a panel around it and a living model; if either is missing, the gesture
    // has no effect.
    void ignoredWithoutWindowOrModel()
    {
        auto model = addModel(WidgetKind::notes, {100, 300, 200, 150});
        DragRegionView loose;
        loose.setModel(model);
        loose.setOnClick([this](int c) { m_clicks.append(c); });
        loose.resize(50, 50);
        drag(&loose, {10, 10}, {{30, 0}});
        QVERIFY(m_clicks.isEmpty()); // not in a panel: the click is ignored

        WidgetPanel* panel = panelFor(model);
        std::weak_ptr<WidgetModel> weak;
        {
            WidgetItem item;
            item.id = QUuid::createUuid();
            auto gone = std::make_shared<WidgetModel>(item);
            weak = gone;
            // The region gets a weak pointer and does not keep the model alive, so it is gone at
            // the closing brace.
            m_movers.value(panel)->setModel(weak);
        }
        drag(m_movers.value(panel), centre(model->frame()), {{30, 0}});
        QVERIFY(m_clicks.isEmpty());
        // The panel's own widget is still alive, yet it must not be moved in place of the lost
        // one.
        QCOMPARE(model->frame(), (CodableRect{100, 300, 200, 150}));
    }
};

QTEST_MAIN(TestDragRegion)
#include "tst_dragregion.moc"
