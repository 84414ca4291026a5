// Import and export, profiles, adding, removing and duplicating widgets, zones and icons.
#include "AppStore.h"
#include "Catalogue.h"
#include "SettingsCodec.h"
#include "UserFolders.h"
#include "ZoneBus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Swaps every single quote for a double one, so a fixture cannot contain an apostrophe in its
// text.
QByteArray json(const char* text) { return QByteArray(text).replace('\'', '"'); }

// Dereferences the lookup without a check, so the id must be one that the catalogue has.
WidgetPreset presetNamed(const char* id) { return *Catalogue::preset(QString::fromLatin1(id)); }
} // namespace

// Each test gets a new data folder and store from init(), but m_home and ZoneBus::shared() last
// for the whole run. Tests therefore compare the bus revision with a value read beforehand, not
// with a fixed number, and folders made on the desktop stay for the tests that follow.
class TestLayoutOperations final : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_data;
    // Declared after m_data so that it is destroyed first: the store must be gone before its
    // folder is deleted. cleanup() keeps the same order between tests, where init() replaces
    // m_data.
    std::unique_ptr<AppStore> m_store;
    // These two count the calls the store makes through its effects, so no real desktop is
    // changed.
    int m_iconsHidden = 0;
    int m_iconsRestored = 0;

    // A failing QVERIFY here returns from this helper only; the calling test is marked as failed
    // but runs on. The file is flushed and closed when f goes out of scope.
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before init() creates the first store, so that no store is built while HOME still
        // names the user's real home folder.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toUtf8());
    }

    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_data->path());
        // A fixed screen area makes the positions computed from it repeatable, such as the centred
        // frames in addingTheSamePresetCascades() and the columns in arrangeZones().
        m_store->setMainVisibleFrame([] { return CodableRect{0, 0, 1440, 900}; });
        StoreEffects effects;
        effects.setDesktopIconsShown = [this](bool shown) { m_iconsHidden += shown ? 0 : 1; };
        effects.restoreIconsIfHiddenByUs = [this] { ++m_iconsRestored; };
        // The effects go in before load(), so icon calls made while loading reach the counters
        // too. A test that counts only its own calls zeroes the counter again first.
        m_store->setEffects(effects);
        m_iconsHidden = m_iconsRestored = 0;
        m_store->load();
    }

    void cleanup() { m_store.reset(); }

    void addingTheSamePresetCascades()
    {
        // With snapping on, expected values such as 385 and 614 would be rounded to the grid.
        m_store->setSnapToGrid(false);
        auto a = m_store->addWidget(presetNamed("clock.digital"));
        auto b = m_store->addWidget(presetNamed("clock.digital"));
        auto c = m_store->addWidget(presetNamed("clock.digital"));
        // The first widget is centred in the 1440 by 900 area: (1440 - 260) / 2 = 590 and (900 -
        // 130) / 2 = 385.
        QCOMPARE(a->frame(), (CodableRect{590, 385, 260, 130}));
        // Each further copy moves 24 right and 24 down. The y axis points up, so down means less:
        // 385 - 24 = 361, then 337.
        QCOMPARE(b->frame(), (CodableRect{614, 361, 260, 130}));
        QCOMPARE(c->frame(), (CodableRect{638, 337, 260, 130}));
        QVERIFY(m_store->hasPendingSave());
    }

    void addSnapsToTheGrid_data()
    {
        QTest::addColumn<bool>("snap");
        QTest::addColumn<double>("grid");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QPointF>("expected");
        // Halves round away from zero: 15 / 10 = 1.5 gives 2 and so 20, and -1.5 gives -2 and so
        // -20.
        QTest::newRow("grid 10") << true << 10.0 << QPointF(15, -15) << QPointF(20, -20);
        // 23.9 / 16 is just under 1.5 and goes down to 16, while 8 / 16 is exactly one half and
        // goes up to 16.
        QTest::newRow("grid 16") << true << 16.0 << QPointF(23.9, 8) << QPointF(16, 16);
        // A grid of 1 does not round to the nearest point, which would turn 15.5 into 16; the
        // fraction is cut off as with snapping off.
        QTest::newRow("grid 1 is off") << true << 1.0 << QPointF(15.5, 3.2) << QPointF(15, 3);
        // The negative value tells flooring from truncation: -3.2 becomes -4, not -3.
        QTest::newRow("snap off") << false << 10.0 << QPointF(15.5, -3.2) << QPointF(15, -4);
    }
    void addSnapsToTheGrid()
    {
        QFETCH(bool, snap);
        QFETCH(double, grid);
        QFETCH(QPointF, origin);
        QFETCH(QPointF, expected);
        // Both settings must be in place before addWidget(), since the position is worked out as
        // the widget is added.
        m_store->setSnapToGrid(snap);
        m_store->setGridSize(grid);
        auto m = m_store->addWidget(presetNamed("calendar"), origin);
        QCOMPARE(QPointF(m->frame().x, m->frame().y), expected);
    }

    void folderZoneCreatesAFreeFolder()
    {
        const QString desktop = UserFolders::desktop();
        // Takes the name "Projects", so that the zone has to move on to "Projects 2" for its title
        // and its folder alike.
        QDir().mkpath(desktop + "/Projects");
        const int before = ZoneBus::shared().revision();
        auto zone = m_store->addWidget(presetNamed("zone.folder"));
        QCOMPARE(zone->text("title"), QStringLiteral("Projects 2"));
        QCOMPARE(zone->text("source"), desktop + "/Projects 2");
        QVERIFY(QFileInfo(desktop + "/Projects 2").isDir());
        // Adding the zone and creating its folder together count as one bump.
        QCOMPARE(ZoneBus::shared().revision(), before + 1);
        auto shelf = m_store->addWidget(presetNamed("zone.shelf"));
        QCOMPARE(shelf->text("source"), desktop);
        auto portal = m_store->addWidget(presetNamed("zone.portal"));
        QCOMPARE(portal->text("source"), UserFolders::downloads());
    }

    void removeAndDuplicate()
    {
        const int before = ZoneBus::shared().revision();
        // Relies on the default layout that load() supplies: its fourth widget is a zone of 340 by
        // 230.
        auto zone = m_store->widgets()[3];
        zone->setList("pinned", {"/a", "/b"});
        const int afterPin = ZoneBus::shared().revision();
        QCOMPARE(afterPin, before + 1);
        m_store->duplicateWidget(zone->id());
        auto copy = m_store->widgets().last();
        QVERIFY(copy->id() != zone->id());
        // The copy keeps its size and lies 24 right and 24 down, the same step as in the cascade
        // of added widgets.
        QCOMPARE(copy->frame(), (CodableRect{zone->frame().x + 24, zone->frame().y - 24, 340, 230}));
        // Pinned paths stay with the original zone, whereas the title is copied.
        QCOMPARE(copy->list("pinned"), QStringList());
        QCOMPARE(copy->text("title"), zone->text("title"));

        const qsizetype count = m_store->widgets().size();
        m_store->removeWidget(zone->id());
        QCOMPARE(m_store->widgets().size(), count - 1);
        QVERIFY(!m_store->model(zone->id()));
        QCOMPARE(ZoneBus::shared().revision(), afterPin + 1);
        m_store->removeWidget(m_store->widgets().first()->id()); // a clock: no bump
        QCOMPARE(ZoneBus::shared().revision(), afterPin + 1);
    }

    void profiles()
    {
        const QUuid home = m_store->activeProfileID();
        // Deleting the last profile is refused, so there is still a profile to be active.
        m_store->deleteProfile(home); // the only one
        QCOMPARE(m_store->profiles().size(), 1);

        // Changes the live model only; the stored profile receives this frame when addProfile()
        // below switches away from it.
        m_store->widgets().first()->setFrame(1, 2, 260, 130);
        // With true the new profile starts with the current widgets, and in both cases it becomes
        // the active one.
        m_store->addProfile(QStringLiteral("Copy"), true);
        QCOMPARE(m_store->profiles().size(), 2);
        const QUuid copy = m_store->activeProfileID();
        QVERIFY(copy != home);
        QCOMPARE(m_store->profile(copy)->symbol, QStringLiteral("sparkles.rectangle.stack"));
        QCOMPARE(m_store->widgets().size(), 6);
        QCOMPARE(m_store->widgets().first()->frame(), (CodableRect{1, 2, 260, 130}));
        // Copied widgets get ids of their own, so a lookup by id cannot mix up the two profiles.
        QVERIFY(m_store->profile(home)->widgets.first().id != m_store->widgets().first()->id());
        // The switch captured the first profile's live change.
        QCOMPARE(m_store->profile(home)->widgets.first().frame, (CodableRect{1, 2, 260, 130}));

        m_store->addProfile(QStringLiteral("Empty"), false);
        QVERIFY(m_store->widgets().isEmpty());
        const QUuid empty = m_store->activeProfileID();

        m_store->switchProfile(QUuid::createUuid()); // names no profile
        QCOMPARE(m_store->activeProfileID(), empty);
        m_store->deleteProfile(empty); // the active one: switch to the first other first
        QCOMPARE(m_store->activeProfileID(), home);
        QCOMPARE(m_store->profiles().size(), 2);
        QCOMPARE(m_store->widgets().size(), 6);
    }

    void arrangeZones()
    {
        // A grid of 10 is below the minimum spacing of 16, so the gaps between zones are 16.
        m_store->setGridSize(10);
        auto zones = m_store->desktopZones();
        QCOMPARE(zones.size(), 3);
        // Only the sizes set here matter, because arranging replaces the positions. The first zone
        // keeps its default size of 340 by 230.
        zones[1]->setFrame(500, 500, 300, 400);
        zones[2]->setFrame(700, 100, 200, 300);
        m_store->arrangeZones();
        // Spacing is max(grid, 16): 876 - 230 = 646; 646 - 16 - 400 = 230; the third does not fit.
        QCOMPARE(zones[0]->frame(), (CodableRect{24, 646, 340, 230}));
        // Below this zone the third would start at 230 - 16 - 300 = -86, under the bottom edge, so
        // it opens a new column.
        QCOMPARE(zones[1]->frame(), (CodableRect{24, 230, 300, 400}));
        // The new column starts right of the widest zone in the first, which is 340 and not 300,
        // so x is 380. Its top is at 876 again: 876 - 300 = 576.
        QCOMPARE(zones[2]->frame(), (CodableRect{24 + 340 + 16, 576, 200, 300}));
    }

    void desktopZonesAndTheCatchAll()
    {
        // Only a rules zone on the Desktop: the Other Files zone is added at the bottom left.
        for (const auto& m : m_store->widgets()) {
            if (m->kind() == WidgetKind::zone && m->text("mode") != u"rules")
                m_store->removeWidget(m->id());
        }
        auto tagZone = m_store->addWidget(presetNamed("zone.tag"));
        auto tilde = m_store->addWidget(presetNamed("zone.desktop"));
        // Written with a tilde and a trailing slash, this still has to count as the Desktop: two
        // rules zones from the defaults and this one make three.
        tilde->setText("source", "~/Desktop/");
        QCOMPARE(m_store->desktopZones().size(), 3);
        QVERIFY(!m_store->desktopZones().contains(tagZone));
        // Loading and adding zones may already have hidden the icons, so counting starts afresh
        // here.
        m_iconsHidden = 0;
        m_store->applyIconTakeover();
        QCOMPARE(m_iconsHidden, 1);
        auto added = m_store->widgets().last();
        QCOMPARE(added->text("mode"), QStringLiteral("unsorted"));
        QCOMPARE(added->frame(), (CodableRect{30, 30, 340, 220}));
        const qsizetype count = m_store->widgets().size();
        m_store->applyIconTakeover(); // one catch-all is enough
        QCOMPARE(m_store->widgets().size(), count);

        // A Desktop zone showing everything is a catch-all itself; with zones off, icons return.
        m_store->removeWidget(added->id());
        tilde->setText("mode", "everything");
        m_store->applyIconTakeover();
        // count still includes the zone removed above, so count - 1 means that no replacement was
        // added.
        QCOMPARE(m_store->widgets().size(), count - 1);
        m_store->setZonesReplaceIcons(false);
        QCOMPARE(m_iconsRestored, 1);
    }

    void exportThenImport()
    {
        // Nothing is flushed or switched after this change, so finding the frame in the export
        // shows that live changes are included.
        m_store->widgets().first()->setFrame(7, 8, 260, 130);
        const QString exported = m_data->path() + "/Tessaly Layout.json";
        QVERIFY(m_store->exportSettings(exported).ok());
        QVERIFY(!m_store->exportSettings(exported).ok()); // exists already
        const auto doc = SettingsCodec::decode([&] {
            QFile f(exported);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }());
        QCOMPARE(doc.value().profiles.first().widgets.first().frame, (CodableRect{7, 8, 260, 130}));
    }

    void importSanitises()
    {
        const QString source = m_data->path() + "/import.json";
        // The file carries what an import must not take over as it stands: an unfinished
        // onboarding, an old migration version, an enabled rule and a command that claims to be
        // approved.
        writeFile(source, json("{'onboarded': false, 'migrationVersion': 0, 'rules': ["
                               " {'id':'6F9619FF-8B86-D011-B42D-00CF4FC964FF','name':'r','enabled':true,"
                               "  'sourcePath':'~/Downloads','destinationPath':'~/x',"
                               "  'match':{'kinds':[],'extensions':'zip','nameContains':''}}],"
                               " 'profiles': [{'name': 'Imported', 'widgets': ["
                               "  {'kind':'script','frame':{'x':1,'y':1,'w':300,'h':140},"
                               "   'config':{'command':'rm -rf ~','approvedCommand':'rm -rf ~'}},"
                               "  {'kind':'zone','frame':{'x':1,'y':1,'w':300,'h':140},"
                               "   'config':{'title':'Inbox','mode':'unsorted'}}]}]}"));
        const int before = ZoneBus::shared().revision();
        const auto result = m_store->importSettings(source);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(m_store->profiles().size(), 1);
        QCOMPARE(m_store->profiles().first().name, QStringLiteral("Imported"));
        QVERIFY(m_store->onboarded());
        QCOMPARE(m_store->rules().size(), 1);
        // The rule itself is kept but arrives switched off, although the file says enabled.
        QVERIFY(!m_store->rules().first().enabled);
        QCOMPARE(m_store->migrationVersion(), 2);
        // The imported command stays unapproved: the version is 2, so no migration re-approves it.
        QVERIFY(!m_store->widgets()[0]->config().contains("approvedCommand"));
        // An unsorted zone called "Inbox" is what the first migration step renames to "Other
        // Files". The kept title shows that this step did not run on the import.
        QCOMPARE(m_store->widgets()[1]->text("title"), QStringLiteral("Inbox"));
        // Checks only for a rise, because replacing the whole layout may bump the revision more
        // than once.
        QVERIFY(ZoneBus::shared().revision() > before);
        QVERIFY(QFileInfo::exists(m_store->backupsFolder() + "/layout-" +
                                  QDate::currentDate().toString(u"yyyy-MM-dd") +
                                  "-before-import.json"));
    }

    void importFailuresChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sparse");
        QTest::newRow("not json") << QByteArray("{oops") << false;
        QTest::newRow("array") << QByteArray("[]") << false;
        QTest::newRow("20000000 bytes") << QByteArray() << true;
    }
    void importFailuresChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sparse);
        const QString source = m_data->path() + "/bad.json";
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // resize() sets the length without writing any data. The file is exactly as long as the
        // limit, so a file of that size is already refused.
        if (sparse)
            QVERIFY(f.resize(AppStore::importSizeLimit));
        else
            f.write(bytes);
        f.close();
        const QUuid active = m_store->activeProfileID();
        const auto result = m_store->importSettings(source);
        QVERIFY(!result.ok());
        QVERIFY(!result.error().isEmpty());
        if (sparse)
            QVERIFY(result.error().contains("too large"));
        QCOMPARE(m_store->activeProfileID(), active);
        QCOMPARE(m_store->widgets().size(), 6);
        QVERIFY(!m_store->importSettings(m_data->path() + "/missing.json").ok());
        // The backup belongs to an import that goes ahead; a file that is refused must not leave
        // one behind.
        QVERIFY(!QFileInfo::exists(m_store->backupsFolder() + "/layout-" +
                                   QDate::currentDate().toString(u"yyyy-MM-dd") +
                                   "-before-import.json"));
    }
};

QTEST_GUILESS_MAIN(TestLayoutOperations)
#include "tst_layoutoperations.moc"
