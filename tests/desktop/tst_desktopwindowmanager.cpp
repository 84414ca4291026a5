/*
 * Drives a DesktopWindowManager through one fresh set-up per test and checks that its panels
 * follow the store's widgets, the display arrangement, the edit state and the session signals.
 * init() builds a store over an empty temporary directory, a fake arrangement, session signals and
 * a ticker, and hands them to the manager; a test then usually calls startWith() and changes one
 * of them. Where the manager reacts at once the result is compared directly; where it reacts later
 * the test waits with the QTRY macros.
 */
#include "AppStore.h"
#include "DesktopWindowManager.h"
#include "DisplayIdentity.h"
#include "FakeDisplayArrangement.h"
#include "LastScreenSignature.h"
#include "QuietRaise.h"
#include "ScreenCoordinates.h"
#include "SessionSignals.h"
#include "TestMode.h"
#include "Ticker.h"
#include "WidgetPanel.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// y counts upwards here, so a visible frame of 1050 in a height of 1080 leaves out a strip of 30
// at the top edge. B touches A's right edge at x = 1920 and has no such strip.
const ScreenInfo screenA{QStringLiteral("A"), {0, 0, 1920, 1080}, {0, 0, 1920, 1050}};
const ScreenInfo screenB{QStringLiteral("B"), {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};
// The number after the screens is the index of the main one.
const ScreenArrangement onlyA{{screenA}, 0};
const ScreenArrangement both{{screenA, screenB}, 0};
} // namespace

class TestDesktopWindowManager final : public QObject {
    Q_OBJECT
private:
    // Declared first, so it is destroyed last: the store works in this directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<FakeDisplayArrangement> m_displays;
    std::unique_ptr<SessionSignals> m_session;
    std::unique_ptr<Ticker> m_ticker;
    std::unique_ptr<DesktopWindowManager> m_manager;
    QList<bool> m_monitorPauses;

    // The arrangement has to be in place first, because start() remembers frames under the
    // signature of the displays it finds.
    void startWith(const ScreenArrangement& screens)
    {
        m_displays->setArrangement(screens);
        m_manager->start();
    }
    // Reads the store's list afresh, so after a removal the same index names another widget.
    WidgetModelPtr widget(int index) const { return m_store->widgets().at(index); }
    // Counts the widgets' own panels and leaves mirrors out. panel() is dereferenced unchecked, so
    // call it when the manager has a panel for each widget in the store.
    int visiblePanels() const
    {
        int n = 0;
        for (const auto& model : m_store->widgets())
            n += m_manager->panel(model->id())->isVisible();
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        TestMode::enable();
        silenceRaiseWarnings();
    }

    // Runs before each test and each data row, so no widget, frame or layer carries over.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_dir->path());
        // Given before load(). The mirror test relies on the clock's resulting frame (1630, 890,
        // 260, 130), which lies 30 inside this area: 1920 - 260 - 30 = 1630 and 1050 - 130 - 30 =
        // 890.
        m_store->setMainVisibleFrame([] { return std::optional(screenA.visibleFrame); });
        m_store->load();
        m_displays = std::make_unique<FakeDisplayArrangement>();
        m_session = std::make_unique<SessionSignals>();
        m_ticker = std::make_unique<Ticker>();
        m_manager = std::make_unique<DesktopWindowManager>(*m_store, *m_displays, *m_session,
                                                           *m_ticker);
        m_monitorPauses.clear();
        // Appends each call, including those that repeat the last value, so a test can check the
        // whole sequence.
        m_manager->setSystemMonitorPauseHook([this](bool p) { m_monitorPauses.append(p); });
    }

    void cleanup()
    {
        // The manager goes first because it works on the store, and the store goes before init()
        // replaces its directory.
        m_manager.reset();
        m_store.reset();
        // The provider is set through a static call and would outlive this test's manager, so it
        // is cleared for the next test.
        LastScreenSignature::setProvider({});
    }

    void startShowsOnePanelPerWidget()
    {
        startWith(onlyA);
        // Loading from an empty directory yields six widgets; the counts of 4, 5 and 6 in the
        // other tests build on this.
        QCOMPARE(m_store->widgets().size(), 6);
        for (const auto& model : m_store->widgets()) {
            WidgetPanel* panel = m_manager->panel(model->id());
            QVERIFY(panel);
            QVERIFY(panel->isVisible());
            QCOMPARE(panel->frame(), model->frame());
            QVERIFY(model->isVisible());
            // The frame is remembered for this arrangement, without a save.
            QVERIFY(model->displayFrames().contains(
                DisplayIdentity::screenSignature(onlyA.screens)));
        }
        QVERIFY(!m_store->hasPendingSave());
        // The signature uses the full frame, 1080 high, and not the visible 1050.
        QCOMPARE(LastScreenSignature::get(), QStringLiteral("A@0,0,1920x1080"));
    }

    // Goes from six widgets to five with removeWidget() and to four with setWidgets(). Both are
    // checked without waiting, so panels must be dropped within the call.
    void panelsFollowTheWidgetList()
    {
        startWith(onlyA);
        const QUuid gone = widget(0)->id();
        m_store->removeWidget(gone);
        QVERIFY(!m_manager->panel(gone));
        QVERIFY(m_manager->panel(widget(0)->id()));
        const QUuid kept = widget(0)->id();
        // This is a copy; the store and the panels change when it is handed back.
        auto list = m_store->widgets();
        list.removeFirst();
        m_store->setWidgets(list);
        QVERIFY(!m_manager->panel(kept));
        QCOMPARE(visiblePanels(), 4);
    }

    // A hidden widget keeps its panel: the same pointer is used before and after.
    // model->isVisible() reports what is on screen, while the hidden flag is the setting, so both
    // directions are checked.
    void hidingOneWidget()
    {
        startWith(onlyA);
        const auto model = widget(2);
        WidgetPanel* panel = m_manager->panel(model->id());
        model->setHidden(true);
        QTRY_VERIFY(!panel->isVisible());
        QVERIFY(!model->isVisible());
        QCOMPARE(visiblePanels(), 5);
        model->setHidden(false);
        QTRY_VERIFY(panel->isVisible());
        QTRY_VERIFY(model->isVisible());
    }

    // Hiding all is a state of its own on top of each widget's flag. Widget 1 is hidden first, so
    // the count runs 5, 0, 5; a count of 6 at the end would mean its flag was lost.
    void hideAllBringsBackOnlyTheShownWidgets()
    {
        startWith(onlyA);
        widget(1)->setHidden(true);
        QTRY_COMPARE(visiblePanels(), 5);
        m_store->edit().setAllHidden(true);
        QTRY_COMPARE(visiblePanels(), 0);
        for (const auto& model : m_store->widgets())
            QVERIFY(!model->isVisible());
        m_store->edit().setAllHidden(false);
        QTRY_COMPARE(visiblePanels(), 5);
        QVERIFY(!m_manager->panel(widget(1)->id())->isVisible());
        QVERIFY(!widget(1)->isVisible());
    }

    void unpluggedDisplayAndBack()
    {
        const CodableRect onB{2200, 300, 300, 200};
        // Set before the start, so that the frame is remembered under the signature of both
        // displays and can be found again when B returns.
        widget(0)->setFrame(onB);
        startWith(both);
        QCOMPARE(widget(0)->frame(), onB);
        m_displays->setArrangement(onlyA);
        // Displays settle for a second before frames are touched.
        QCOMPARE(widget(0)->frame(), onB);
        // With B gone the frame is pulled 20 inside A's right edge: 1920 - 300 - 20 = 1600. y =
        // 300 already fits and stays.
        QTRY_COMPARE(widget(0)->frame(), (CodableRect{1600, 300, 300, 200}));
        m_displays->setArrangement(both);
        // Called directly, this applies the new arrangement at once, which is why the next lines
        // compare without waiting.
        m_manager->displaysChanged(false);
        QCOMPARE(widget(0)->frame(), onB);
        QCOMPARE(m_manager->panel(widget(0)->id())->frame(), onB);
    }

    void panelsFollowTheFirstScreensHeight_data()
    {
        // Both rows differ from A's own height of 1080, one in each direction.
        QTest::addColumn<double>("height");
        QTest::newRow("taller (docked)") << 1200.0;
        QTest::newRow("shorter (lower resolution)") << 900.0;
    }

    // Frames count from the first screen's bottom edge: every panel moves with it, also those
    // whose frame stays the same.
    void panelsFollowTheFirstScreensHeight()
    {
        QFETCH(double, height);
        startWith(both);
        ScreenInfo first = screenA;
        first.frame.h = height;
        first.visibleFrame.h = height - 30;
        m_displays->setArrangement({{first, screenB}, 0});
        // Works out the window position in Qt's coordinates, where y counts down from the top. The
        // clock's top edge lies at 1080 - 890 - 130 = 60, and at a height of 1200 the same frame
        // belongs at 180.
        const auto placed = [this, height] {
            for (const auto& model : m_store->widgets()) {
                const QRect want = ScreenCoordinates::toQt(model->frame(), height).toRect();
                if (m_manager->panel(model->id())->geometry() != want)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(placed());
        // Converting the geometry back must use the new height too, or the panel would report a
        // frame that differs from the model's.
        for (const auto& model : m_store->widgets())
            QCOMPARE(m_manager->panel(model->id())->frame(), model->frame());
    }

    void mirrorsComeAndGoWithDisplays()
    {
        startWith(onlyA);
        const auto model = widget(0);
        model->setBool(QStringLiteral("allDisplays"), true);
        m_manager->displaysChanged(false);
        // The widget asks for all displays, but its home is the one display there is.
        QCOMPARE(m_manager->mirrors(model->id()).size(), 0);
        m_displays->setArrangement(both);
        QTRY_COMPARE(m_manager->mirrors(model->id()).size(), 1);
        WidgetPanel* mirror = m_manager->mirrors(model->id()).first();
        // A mirror is known by the key of the display it stands on.
        QCOMPARE(mirror->mirrorOn(), std::optional(QStringLiteral("B")));
        QVERIFY(mirror->isVisible());
        // The clock at (1630, 890) has 1660 x 920 of slack on A's visible frame and 1020 x 894
        // on B: x = 1920 + 1020 * 1630 / 1660 = 2921.57, y = 894 * 890 / 920 = 864.85; the
        // window lands on whole pixels.
        QCOMPARE(model->frame(), (CodableRect{1630, 890, 260, 130}));
        QCOMPARE(mirror->frame(), (CodableRect{2922, 865, 260, 130}));
        // Hiding the widget hides its mirror too.
        model->setHidden(true);
        QTRY_VERIFY(!mirror->isVisible());
        model->setHidden(false);
        QTRY_VERIFY(mirror->isVisible());
        m_displays->setArrangement(onlyA);
        // The mirror panel is dropped with its display, so the pointer taken above is not used
        // after this point.
        QTRY_COMPARE(m_manager->mirrors(model->id()).size(), 0);
    }

    // Mirrors go by display key, and the key of the home display is left out. With two displays
    // called "display" the second has the home's key and gets no mirror; with B beside one of
    // them, B is the single other key.
    void anonymousDisplaysShareOneKey()
    {
        const ScreenInfo anon1{QStringLiteral("display"), {0, 0, 1920, 1080}, {0, 0, 1920, 1050}};
        const ScreenInfo anon2{QStringLiteral("display"), {1920, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
        startWith({{anon1, anon2}, 0});
        const auto model = widget(0);
        model->setBool(QStringLiteral("allDisplays"), true);
        m_manager->displaysChanged(false);
        QCOMPARE(m_manager->mirrors(model->id()).size(), 0);
        startWith({{screenB, anon1}, 0}); // the home display (A's area) is anonymous
        m_displays->setArrangement({{anon1, screenB}, 0});
        m_manager->displaysChanged(false);
        QCOMPARE(m_manager->mirrors(model->id()).size(), 1);
    }

    void desktopIconPolicyFollowsZonesAndTheList()
    {
        // Counts the passes. A failing QVERIFY in the callback leaves just the callback, before
        // the count goes up.
        int applied = 0;
        StoreEffects effects;
        effects.setDesktopIconsShown = [&applied](bool shown) {
            QVERIFY(!shown); // zones show the Desktop's files
            ++applied;
        };
        m_store->setEffects(effects);
        startWith(onlyA);
        // Starting does not apply the policy within the call.
        QCOMPARE(applied, 0);
        WidgetModelPtr zone;
        for (const auto& m : m_store->widgets()) {
            if (m->kind() == WidgetKind::zone)
                zone = m;
        }
        // A burst of zone changes and a list change: one pass, a second after the last.
        zone->setText(QStringLiteral("title"), QStringLiteral("One"));
        zone->setText(QStringLiteral("title"), QStringLiteral("Two"));
        // Handing back the same list counts as a list change as well.
        m_store->setWidgets(m_store->widgets());
        QTRY_COMPARE(applied, 1);
        // The callback refers to the local counter, so it must be gone before this function
        // returns.
        m_store->setEffects({});
    }

    // Lock, display sleep and an inactive session each pause the ticker, and it resumes when none
    // of them holds.
    void pauseWhileNobodySees()
    {
        startWith(onlyA);
        // Gives the ticker a user, so that it runs and a pause can be told from plain idleness.
        m_ticker->retain();
        QVERIFY(m_ticker->isRunning());
        Q_EMIT m_session->screenIsLocked();
        QVERIFY(m_ticker->paused());
        QVERIFY(!m_ticker->isRunning());
        Q_EMIT m_session->screensDidSleep();
        Q_EMIT m_session->screenIsUnlocked();
        QVERIFY(m_ticker->paused()); // displays still asleep
        Q_EMIT m_session->screensDidWake();
        QVERIFY(!m_ticker->paused());
        QVERIFY(m_ticker->isRunning());
        Q_EMIT m_session->sessionDidResignActive();
        QVERIFY(m_ticker->paused());
        Q_EMIT m_session->sessionDidBecomeActive();
        QVERIFY(!m_ticker->paused());
        // One entry for each of the six signals: lock, sleep, unlock with the displays still
        // asleep, wake, resign, become active. The hook is called even when the value stays true.
        QCOMPARE(m_monitorPauses, (QList<bool>{true, true, true, false, true, false}));
        // Panels stay up through a pause.
        QCOMPARE(visiblePanels(), 6);
        m_ticker->release();
    }

    // The lowest layer comes first, a missing layer counts as 0, and equal layers keep their list
    // order. From 2, none, -1, 0, 2, 1 with number 3 hidden this gives 2 (-1), 1 (none), 5 (1), 0
    // and 4 (both 2).
    void restackOrder()
    {
        QList<WidgetModelPtr> list;
        const QList<std::optional<double>> layers{2, std::nullopt, -1, 0, 2, 1};
        for (int i = 0; i < layers.size(); ++i) {
            WidgetItem item;
            item.id = QUuid::createUuid();
            item.kind = WidgetKind::notes;
            if (layers[i])
                item.config.insert(QStringLiteral("layer"), *layers[i]);
            // Hidden widgets are left out of the order, whatever their layer.
            item.hidden = i == 3;
            list.append(std::make_shared<WidgetModel>(item));
        }
        QList<int> order;
        for (const auto& m : DesktopWindowManager::restackOrder(list, false))
            order.append(int(list.indexOf(m)));
        QCOMPARE(order, (QList<int>{2, 1, 5, 0, 4}));
        // With true nothing is stacked, although five of the widgets are not hidden.
        QVERIFY(DesktopWindowManager::restackOrder(list, true).isEmpty());
    }

    void frontAndBack()
    {
        startWith(onlyA);
        widget(1)->setNumber(QStringLiteral("layer"), 4);
        widget(2)->setNumber(QStringLiteral("layer"), -3);
        m_manager->bringToFront(*widget(0));
        // One above the highest layer in use: 4 + 1.
        QCOMPARE(widget(0)->number(QStringLiteral("layer"), 0), 5.0);
        m_manager->sendToBack(*widget(0));
        // One below the lowest: -3 - 1. This leaves widget 1, at 4, as the highest again for the
        // next step.
        QCOMPARE(widget(0)->number(QStringLiteral("layer"), 0), -4.0);
        m_manager->bringToFront(*widget(1)); // itself included
        QCOMPARE(widget(1)->number(QStringLiteral("layer"), 0), 5.0);
    }

    // Revealing has to lift both the widget's own flag and the hide-all state, as either one keeps
    // the panel off screen. The revealed panel shows at once; the others may follow later.
    void revealShowsAHiddenWidget()
    {
        startWith(onlyA);
        const auto model = widget(3);
        model->setHidden(true);
        m_store->edit().setAllHidden(true);
        QTRY_COMPARE(visiblePanels(), 0);
        m_manager->reveal(model->id());
        QVERIFY(!model->hidden());
        QVERIFY(!m_store->edit().allHidden());
        QVERIFY(m_manager->panel(model->id())->isVisible());
        QTRY_COMPARE(visiblePanels(), 6);
        m_manager->reveal(QUuid::createUuid()); // unknown: nothing
    }

    // These settings reach the panel within the call, so nothing here waits. Click-through needs
    // the setting on and edit mode off.
    void panelBindings()
    {
        startWith(onlyA);
        const auto model = widget(0);
        WidgetPanel* panel = m_manager->panel(model->id());
        model->setBool(QStringLiteral("clickThrough"), true);
        QVERIFY(panel->clickThrough());
        // Changing the window flags of a Qt widget hides it, so a panel must still be on screen
        // after the switch.
        QVERIFY(panel->isVisible());
        m_store->edit().setEditing(true);
        QVERIFY(!panel->clickThrough()); // never in edit mode, so it can be dragged
        m_store->edit().setEditing(false);
        QVERIFY(panel->clickThrough());
        model->setBool(QStringLiteral("floating"), true);
        QVERIFY(panel->isFloating());
        model->setBool(QStringLiteral("private"), true);
        QVERIFY(panel->isPrivate());
        model->setFrame(300, 400, 250, 150);
        QCOMPARE(panel->frame(), (CodableRect{300, 400, 250, 150}));
    }
};

// Panels are widgets and need the application object that this macro creates. The moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDesktopWindowManager)
#include "tst_desktopwindowmanager.moc"
