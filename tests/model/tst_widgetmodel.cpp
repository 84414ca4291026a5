// The live widget model: typed reads and writes, change propagation, title, key handlers.
#include "AppStore.h"
#include "LastScreenSignature.h"
#include "TestMode.h"
#include "WidgetModel.h"
#include "ZoneBus.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

// The models under test come from make, except in noStoreNoSave, and share the store held here, so
// a pending save seen in a test may come from whichever of its models changed.
class TestWidgetModel final : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<AppStore> m_store;

    // The config is moved into the item before the model is built and the store is attached last,
    // so setting up a model leaves no save pending.
    WidgetModelPtr make(WidgetKind kind, ConfigMap config = {})
    {
        WidgetItem item;
        item.kind = kind;
        item.frame = {10, 20, 200, 150};
        item.config = std::move(config);
        auto model = std::make_shared<WidgetModel>(item);
        model->setStore(m_store.get());
        return model;
    }

private Q_SLOTS:
    // Runs before each test function and each data row, so no pending save carries over. The
    // signature set here is the key under which frame changes are recorded.
    void init()
    {
        m_store = std::make_unique<AppStore>(m_dir.path());
        LastScreenSignature::set(QStringLiteral("screen-A"));
    }

    void frameChangesRecordDisplayFramesAndSave()
    {
        auto m = make(WidgetKind::clock);
        QSignalSpy frames(m.get(), &WidgetModel::frameChanged);
        m->setFrame(10, 20, 200, 150); // its current value
        QCOMPARE(frames.count(), 0);
        QVERIFY(!m_store->hasPendingSave());
        QVERIFY(m->displayFrames().isEmpty());

        m->setFrame(30, 40, 200, 150);
        QCOMPARE(frames.count(), 1);
        QVERIFY(m_store->hasPendingSave());
        QCOMPARE(m->displayFrames().value("screen-A"), (CodableRect{30, 40, 200, 150}));

        // A new model and a new store clear the recorded frame and the pending save left by the
        // steps above, so both checks below speak only of the infinite width.
        m = make(WidgetKind::clock);
        m_store = std::make_unique<AppStore>(m_dir.path());
        m->setStore(m_store.get());
        // The change still asks for a save, but a frame that is not finite must not be recorded
        // for the screen.
        m->setFrame(30, 40, std::numeric_limits<double>::infinity(), 150);
        QVERIFY(m_store->hasPendingSave());
        QVERIFY(m->displayFrames().isEmpty());
    }

    void itemSavesAbsoluteSizesAndFiniteDisplayFrames()
    {
        auto m = make(WidgetKind::clock);
        // Negative sizes become absolute in the saved item, -200 by -100 giving 200 by 100, while
        // the position stays as it is.
        m->setFrame(5, 6, -200, -100);
        // Entry "a" is kept with its width turned from -30 to 30; "b" has a NaN width and is
        // dropped, which leaves one entry.
        m->setDisplayFrames({{"a", {1, 2, -30, 40}}, {"b", {1, 2, std::nan(""), 40}}});
        const WidgetItem item = m->item();
        QCOMPARE(item.frame, (CodableRect{5, 6, 200, 100}));
        QCOMPARE(item.displayFrames.size(), 1);
        QCOMPARE(item.displayFrames.value("a"), (CodableRect{1, 2, 30, 40}));
    }

    void zoneConfigBumpsTheZoneBusOnce()
    {
        auto zone = make(WidgetKind::zone);
        auto clock = make(WidgetKind::clock);
        // The bus is shared by the whole process, so the test compares against the revision found
        // here and not against a fixed number.
        const int before = ZoneBus::shared().revision();
        zone->setText("title", "Docs");
        QCOMPARE(ZoneBus::shared().revision(), before + 1);
        zone->setText("title", "Docs"); // no change
        clock->setText("title", "Here");
        QCOMPARE(ZoneBus::shared().revision(), before + 1);
    }

    void typedReads()
    {
        auto m = make(WidgetKind::label, {{"size", 500},
                                          {"text", "Hello"},
                                          {"flag", true},
                                          {"nan", std::numeric_limits<double>::quiet_NaN()},
                                          {"items", QStringList{"a", "b"}}});
        // The stored integer 500 reads as a number and is cut to the upper bound.
        QCOMPARE(m->clampedNumber("size", 40, 10, 200), 200.0);
        QCOMPARE(m->clampedNumber("text", 40, 10, 200), 40.0);
        // A default used for a missing key is clamped too, 400 to 200, unlike the default used for
        // a stored NaN below.
        QCOMPARE(m->clampedNumber("missing", 400, 10, 200), 200.0);
        QCOMPARE(m->clampedNumber("nan", 7, 10, 200), 7.0); // the default, unclamped
        QCOMPARE(m->number("text", 3), 3.0);
        // Values are not converted between types: a number read as text gives the default, and a
        // text read as a list gives an empty list, not a list of one.
        QCOMPARE(m->text("size", "d"), QStringLiteral("d"));
        QCOMPARE(m->boolean("text", false), false);
        QCOMPARE(m->boolean("flag", false), true);
        QCOMPARE(m->list("items"), (QStringList{"a", "b"}));
        QCOMPARE(m->list("text"), QStringList());
    }

    void writesReplaceTheWholeConfigOnce()
    {
        auto m = make(WidgetKind::notes, {{"a", 1}});
        // Three writes give two signals: adding fontSize and removing "a" each change the map,
        // while the second removal finds nothing to remove.
        QSignalSpy spy(m.get(), &WidgetModel::configChanged);
        m->setNumber("fontSize", 18);
        m->setValue("a", std::nullopt);
        m->setValue("a", std::nullopt);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(m->config(), (ConfigMap{{"fontSize", 18}}));
        // The default shows only while the key is missing; setting through the binding writes to
        // the model itself.
        auto binding = m->textBinding("text", "none");
        QCOMPARE(binding.get(), QStringLiteral("none"));
        binding.set("note");
        QCOMPARE(m->text("text"), QStringLiteral("note"));
    }

    void nonFiniteNumbersAreRefusedAtTheWrite()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        auto m = make(WidgetKind::notes, {{"text", "groceries"}, {"fontSize", 14}});
        QSignalSpy spy(m.get(), &WidgetModel::configChanged);
        m->setNumber("fontSize", nan);
        m->setNumber("opacity", -inf);
        // The general setter must refuse as well, or a non-finite number could get in past
        // setNumber.
        m->setValue("fontSize", ConfigValue(inf));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(m->config(), (ConfigMap{{"text", "groceries"}, {"fontSize", 14}}));
        QVERIFY(!m_store->hasPendingSave());

        // A whole map keeps its finite entries.
        m->setConfig({{"text", "groceries"}, {"fontSize", nan}, {"pinned", true}});
        // The NaN entry is left out and the earlier fontSize of 14 does not survive, since the new
        // map replaces the old one.
        QCOMPARE(m->config(), (ConfigMap{{"text", "groceries"}, {"pinned", true}}));
    }

    void title_data()
    {
        // The kind travels through the table as an int and is cast back in title().
        QTest::addColumn<int>("kind");
        QTest::addColumn<ConfigMap>("config");
        QTest::addColumn<QString>("title");
        QTest::newRow("label text") << int(WidgetKind::label) << ConfigMap{{"text", "Hi"}} << "Hi";
        QTest::newRow("label default") << int(WidgetKind::label) << ConfigMap{} << "Label";
        QTest::newRow("clock") << int(WidgetKind::clock) << ConfigMap{} << "Clock";
        // An empty title counts as none, so the name of the kind is used.
        QTest::newRow("empty title") << int(WidgetKind::zone) << ConfigMap{{"title", ""}} << "File Zone";
        // A title of its own wins over the label's text, which is used only without one.
        QTest::newRow("own title") << int(WidgetKind::label) << ConfigMap{{"title", "T"}, {"text", "x"}} << "T";
        QTest::newRow("title not text") << int(WidgetKind::notes) << ConfigMap{{"title", 3}} << "Sticky Note";
    }
    void title()
    {
        QFETCH(int, kind);
        QFETCH(ConfigMap, config);
        QFETCH(QString, title);
        QCOMPARE(make(static_cast<WidgetKind>(kind), config)->title(), title);
    }

    void keyHandlerBelongsToItsOwner()
    {
        auto m = make(WidgetKind::calculator);
        QObject oldView, newView;
        m->installKeyHandler(&oldView, [](QEvent*) { return false; });
        m->installKeyHandler(&newView, [](QEvent*) { return true; });
        // Removal must compare owners; otherwise the old view, going away after its replacement
        // was installed, would take the new view's handler with it.
        m->removeKeyHandler(&oldView); // the older view goes away later
        QVERIFY(m->hasKeyHandler());
        // True can only come from the second handler, as the first returns false. Both ignore
        // their event, so a null one will do here.
        QVERIFY(m->handleKey(nullptr));
        m->removeKeyHandler(&newView);
        QVERIFY(!m->hasKeyHandler());
    }

    void noStoreNoSave()
    {
        WidgetItem item;
        // Built directly and not through make, which would attach a store.
        WidgetModel m(item);
        m.setHidden(true); // must not crash without a store
        QVERIFY(m.hidden());
    }
};

QTEST_GUILESS_MAIN(TestWidgetModel)
#include "tst_widgetmodel.moc"
