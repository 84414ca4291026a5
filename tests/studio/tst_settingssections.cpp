// Studio's Auto-Organize and General sections: every control changes exactly its setting, rules
// are added, edited and removed through the store, and the organizer's results and log show.
#include "AppStore.h"
#include "AppearanceSection.h"
#include "ColourButton.h"
#include "DesktopClickWatcher.h"
#include "FolderField.h"
#include "GeneralSection.h"
#include "NumberSlider.h"
#include "Organizer.h"
#include "OrganizerSection.h"
#include "ProfilesSection.h"
#include "SegmentedPicker.h"
#include "Studio.h"
#include "StudioWindow.h"
#include "UserFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Drives Studio's sections through their real widgets and reads the outcome back from the store,
// or changes the store and reads the widgets. Before each test init() builds a fresh store, an
// organizer that reads its rules from that store, and a Studio on top of both. Tests then open a
// section, find its controls by object name and operate them. A test that needs other hooks
// changes m_hooks and calls makeStudio() again, since Studio receives them at construction.
class TestSettingsSections final : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Members are destroyed in reverse order, so Studio goes before the organizer and store it
    // uses, and the store before its folder.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<Organizer> m_organizer;
    std::unique_ptr<Studio> m_studio;
    StudioHooks m_hooks;

    // The new Studio is built before the assignment destroys the old one, so for a moment two of
    // them share the store.
    void makeStudio()
    {
        m_studio = std::make_unique<Studio>(*m_store, m_hooks);
    }
    // Gives null when the section on show is not a T, so a wrong section fails the caller's check
    // instead of being misread.
    template <typename T> T* open(StudioSection section)
    {
        m_studio->open(section);
        return qobject_cast<T*>(m_studio->window()->sectionView());
    }
    // Searches the whole tree below w and gives the first match, or null when there is none. Tests
    // use the null to show that a control is absent; where rows repeat a name they call
    // findChildren and pick by index.
    template <typename T> T* child(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    // Runs once, before any store or organizer exists. Rules with "~" then work inside this
    // temporary folder, and the files that runNowAndTheLog() moves are never those of the person
    // running the tests.
    void initTestCase()
    {
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toUtf8());
    }

    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_data->path());
        m_store->load();
        // The lambda asks the store at the moment it is called, so rules edited during a test are
        // the ones it returns.
        m_organizer = std::make_unique<Organizer>([this] { return m_store->rules(); });
        m_hooks = {};
        // The hook is a plain pointer that owns nothing; m_organizer has to outlive the Studio
        // that was given it.
        m_hooks.organizer = m_organizer.get();
        makeStudio();
    }

    // Users go before what they use: Studio refers to the organizer and the store, and the
    // organizer's lambda reads m_store. The folder stays until the next init() replaces it, when
    // no store is open in it any more.
    void cleanup()
    {
        m_studio.reset();
        m_organizer.reset();
        m_store.reset();
    }

    void rulesAreAddedEditedAndRemoved()
    {
        auto* section = open<OrganizerSection>(StudioSection::organizer);
        QVERIFY(section);
        QVERIFY(child<QLabel>(section, "noRules"));
        QMenu* menu = child<QToolButton>(section, "addRule")->menu();
        QStringList titles;
        for (QAction* a : menu->actions())
            titles << a->text();
        // The order matters as well as the names, because the steps below pick entries by
        // position: 1 is the installers rule, the last is the blank one.
        QCOMPARE(titles, (QStringList{"Screenshots off the Desktop", "Installers out of Downloads",
                                      "Downloaded images", "Downloaded documents", "Archives",
                                      "Blank Rule"}));
        // Adding the same template twice gives two rules that could be confused if they shared an
        // id.
        menu->actions().at(1)->trigger();
        menu->actions().at(1)->trigger();
        menu->actions().last()->trigger();
        QCOMPARE(m_store->rules().size(), 3);
        QVERIFY(m_store->rules()[0].id != m_store->rules()[1].id); // a fresh copy each time
        QVERIFY(m_store->rules()[0].id != Organizer::templates()[1].id);
        // A rule from a template starts switched off, while the blank one below starts switched
        // on.
        QVERIFY(!m_store->rules()[0].enabled);
        const OrganizerRule blank = m_store->rules()[2];
        QCOMPARE(blank.name, QStringLiteral("New Rule"));
        QVERIFY(blank.enabled);
        QCOMPARE(blank.sourcePath, QStringLiteral("~/Desktop"));
        QCOMPARE(blank.destinationPath, QStringLiteral("~/Pictures"));
        QCOMPARE(blank.match.kinds, QList<FileKind>{FileKind::images});

        // Switching the first rule on changes that rule only.
        auto enabled = section->findChildren<QCheckBox*>("ruleEnabled");
        QCOMPARE(enabled.size(), 3);
        // setChecked() emits toggled() but not clicked(), so the box has to act on the change of
        // state itself.
        enabled[0]->setChecked(true);
        QVERIFY(m_store->rules()[0].enabled);
        QVERIFY(!m_store->rules()[1].enabled);
        // A folder in the home folder is stored with "~"; one elsewhere in full.
        auto folders = section->findChildren<FolderField*>();
        // A rule has two folder fields, source first, so indexes 0 and 1 belong to the first rule.
        // The list is fetched once, so folders[0] must still exist after the change made through
        // folders[1].
        folders[1]->choose(UserFolders::home() + "/Sorted/Installers");
        QCOMPARE(m_store->rules()[0].destinationPath, QStringLiteral("~/Sorted/Installers"));
        folders[0]->choose("/srv/incoming");
        QCOMPARE(m_store->rules()[0].sourcePath, QStringLiteral("/srv/incoming"));
        // The second rule came from the same template and still has its source, so the edit
        // reached one rule only.
        QCOMPARE(m_store->rules()[1].sourcePath, QStringLiteral("~/Downloads"));
        // Remove the middle one.
        section->findChildren<QPushButton*>("removeRule").at(1)->click();
        // With index 1 gone, the blank rule moves up from index 2 to 1.
        QCOMPARE(m_store->rules().size(), 2);
        QCOMPARE(m_store->rules()[1].name, QStringLiteral("New Rule"));
    }

    // Moves real files in the temporary home, then undoes it. The counts tell the log's limit
    // apart from what was really moved: 35 files go, 30 rows show, and 35 files come back.
    void runNowAndTheLog()
    {
        const QString downloads = m_home.path() + "/Downloads";
        QDir().mkpath(downloads);
        OrganizerRule rule;
        rule.name = "Text";
        rule.sourcePath = "~/Downloads";
        rule.destinationPath = "~/Text";
        rule.match.extensions = "txt";
        m_store->setRules({rule});
        // 35 is above the log's limit of 30, so five moves have no row of their own and must still
        // be undone.
        for (int i = 0; i < 35; ++i) {
            QFile f(downloads + QStringLiteral("/note%1.txt").arg(i));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        auto* section = open<OrganizerSection>(StudioSection::organizer);
        child<QPushButton>(section, "runAll")->click();
        // QTRY_COMPARE keeps the event loop running until the text matches, so the result may
        // arrive after the click returns.
        QTRY_COMPARE(section->runResult(), QStringLiteral("Moved 35 files"));
        QTRY_COMPARE(section->findChildren<QWidget*>("moveRow").size(), 30); // never more
        // Downloads is empty by now, so this run moves nothing. It must not wipe out the earlier
        // moves either, because the undo below still has to bring back all 35.
        child<QPushButton>(section, "runAll")->click();
        QTRY_COMPARE(section->runResult(), QStringLiteral("Moved 0 files"));
        child<QPushButton>(section, "undoAll")->click();
        QTRY_COMPARE(section->findChildren<QWidget*>("moveRow").size(), 0);
        QCOMPARE(QDir(downloads).entryList(QDir::Files).size(), 35);
    }

    // Operates the General section's controls one after another, with hooks that report a shortcut
    // that failed and a login item that can't be changed.
    void generalControlsChangeTheirSettings()
    {
        m_hooks.failedShortcuts = [] { return QStringList{"Meta+Alt+T"}; };
        QString attempted;
        // The answer stays false whatever is asked for, which is what lets the read-back below
        // catch a box that merely keeps its click.
        m_hooks.loginItemEnabled = [] { return false; };
        // The returned text is the failure; it turns up inside the loginError label.
        m_hooks.setLoginItemEnabled = [&attempted](bool) {
            attempted = "asked";
            return QStringLiteral("Permission denied");
        };
        makeStudio();
        auto* section = open<GeneralSection>(StudioSection::general);
        QVERIFY(section);
        auto* snap = child<QCheckBox>(section, "snapToGrid");
        const bool was = m_store->snapToGrid();
        snap->click();
        QCOMPARE(m_store->snapToGrid(), !was);
        // Kept to show that choosing a grid size leaves the neighbouring setting alone.
        const bool magnetic = m_store->magneticEdges();
        auto* grid = child<QComboBox>(section, "gridSize");
        QCOMPARE(grid->count(), 4);
        QCOMPARE(grid->itemText(2), QStringLiteral("20 pt"));
        grid->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the test sends it itself.
        Q_EMIT grid->activated(2);
        QCOMPARE(m_store->gridSize(), 20.0);
        QCOMPARE(m_store->magneticEdges(), magnetic);

        auto* restore = child<QCheckBox>(section, "restoreIconsOnQuit");
        QVERIFY(restore->isEnabled());
        child<QCheckBox>(section, "zonesReplaceIcons")->click();
        QVERIFY(!m_store->zonesReplaceIcons());
        // Restoring icons only makes sense while zones replace them, so this box is disabled along
        // with that setting.
        QVERIFY(!restore->isEnabled());
        child<QCheckBox>(section, "hotkeysEnabled")->click();
        QVERIFY(!m_store->hotkeysEnabled());

        QVERIFY(child<QLabel>(section, "failedShortcuts")->text().contains("Meta+Alt+T"));
        child<QCheckBox>(section, "openAtLogin")->click();
        QCOMPARE(attempted, QStringLiteral("asked"));
        auto* error = child<QLabel>(section, "loginError");
        QCOMPARE(error->text(), QStringLiteral("Couldn't change this: Permission denied. Check "
                                               "that ~/.config/autostart is writable and try "
                                               "again."));
        QVERIFY(!child<QCheckBox>(section, "openAtLogin")->isChecked()); // read back
        // A fresh store starts with six widgets; the profiles test counts on the same number.
        QCOMPARE(child<QLabel>(section, "widgetsOnScreen")->text(), QStringLiteral("6"));
        QVERIFY(child<QLabel>(section, "memoryFootprint")->text().endsWith(" MB"));
        // The label exists only when there is something to report, so null is the good case.
        QVERIFY(!child<QLabel>(section, "saveProblem"));
    }
    void doubleClickIsOffLimitsWhereItCannotWork_data()
    {
        QTest::addColumn<bool>("wayland");
        QTest::newRow("X11 session") << false;
        QTest::newRow("Wayland session") << true;
    }
    void doubleClickIsOffLimitsWhereItCannotWork()
    {
        QFETCH(bool, wayland);
        SessionKind session;
        session.wayland = wayland;
        // The same compositor in both rows leaves the wayland flag as the only difference.
        session.compositor = SessionKind::Compositor::Gnome;
        // Uses the watcher's own rule instead of a made-up text, so the section is tested with the
        // reason it really gives.
        m_hooks.doubleClickUnavailable = [session] {
            return DesktopClickWatcher::unavailableReason(session);
        };
        // Switched on in the store first, so an unchecked box under Wayland shows the limit and
        // not the preference.
        m_store->setDoubleClickDesktop(true);
        makeStudio();
        auto* section = open<GeneralSection>(StudioSection::general);
        auto* doubleClick = child<QCheckBox>(section, "doubleClickDesktop");
        QCOMPARE(doubleClick->isEnabled(), !wayland);
        QCOMPARE(doubleClick->isChecked(), !wayland);
        auto* note = child<QLabel>(section, "doubleClickUnavailable");
        QCOMPARE(note != nullptr, wayland);
        if (wayland) {
            QVERIFY(note->text().contains("only in an X11 session"));
            QCOMPARE(doubleClick->toolTip(), note->text());
            QVERIFY(m_store->doubleClickDesktop()); // the preference stays for an X11 login
        }
    }
    void loginErrorEndsInOneFullStop_data()
    {
        QTest::addColumn<QString>("error");
        QTest::newRow("no stop") << "Permission denied";
        QTest::newRow("its own stop") << "Permission denied.";
        QTest::newRow("stop and space") << "Permission denied. ";
    }
    // The three spellings must end in one and the same sentence: "Permission denied. " loses its
    // space and its stop before the section's own stop is added.
    void loginErrorEndsInOneFullStop()
    {
        QFETCH(QString, error);
        QCOMPARE(GeneralSection::loginErrorText(error),
                 QStringLiteral("Couldn't change this: Permission denied. Check that "
                                "~/.config/autostart is writable and try again."));
    }

    // The list is 5, 10, 20 and 40. A stored size outside it gets an entry of its own in numeric
    // order, so 12 lands between 10 and 20, and 2 comes first.
    void gridSizeShowsTheStoredValue_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one of the list")
            << 20.0 << QStringList{"5 pt", "10 pt", "20 pt", "40 pt"} << "20 pt";
        QTest::newRow("between") << 12.0 << QStringList{"5 pt", "10 pt", "12 pt", "20 pt", "40 pt"}
                                 << "12 pt";
        QTest::newRow("fraction") << 7.5 << QStringList{"5 pt", "7.5 pt", "10 pt", "20 pt", "40 pt"}
                                  << "7.5 pt";
        QTest::newRow("below") << 2.0 << QStringList{"2 pt", "5 pt", "10 pt", "20 pt", "40 pt"}
                               << "2 pt";
    }
    void gridSizeShowsTheStoredValue()
    {
        QFETCH(double, stored);
        QFETCH(QStringList, choices);
        QFETCH(QString, shown);
        // Stored before the section opens, because the list is checked as it is first built.
        m_store->setGridSize(stored);
        auto* section = open<GeneralSection>(StudioSection::general);
        QVERIFY(section);
        auto* grid = child<QComboBox>(section, "gridSize");
        QStringList texts;
        for (int i = 0; i < grid->count(); ++i)
            texts << grid->itemText(i);
        QCOMPARE(texts, choices);
        QCOMPARE(grid->currentText(), shown);
        // Choosing what is shown keeps the size as it is.
        Q_EMIT grid->activated(grid->currentIndex());
        QCOMPARE(m_store->gridSize(), stored);
    }

    // Follows one store through a chain of steps, each relying on the one before: one profile,
    // then a copy, then an empty one, and at the end two again.
    void profilesAreCreatedRenamedSwitchedAndDeleted()
    {
        auto* section = open<ProfilesSection>(StudioSection::profiles);
        QVERIFY(section);
        QCOMPARE(section->findChildren<QWidget*>("profileRow").size(), 1);
        QVERIFY(child<QLabel>(section, "activeMark"));
        // The last profile stays.
        child<QPushButton>(section, "deleteProfile")->click();
        QCOMPARE(m_store->profiles().size(), 1);

        // The spaces around the name are trimmed, so the profile is called "Work".
        child<QLineEdit>(section, "newProfileName")->setText("  Work  ");
        child<QPushButton>(section, "duplicateCurrent")->click();
        QCOMPARE(m_store->profiles().size(), 2);
        QCOMPARE(m_store->profiles()[1].name, QStringLiteral("Work"));
        // A new profile becomes the active one at once, which is why the widget counts below are
        // those of the new profile.
        QCOMPARE(m_store->activeProfileID(), m_store->profiles()[1].id);
        QCOMPARE(m_store->widgets().size(), 6); // a copy of the current layout
        child<QLineEdit>(section, "newProfileName")->setText("   ");
        child<QPushButton>(section, "createEmpty")->click();
        QCOMPARE(m_store->profiles()[2].name, QString()); // spaces only: trimmed to empty
        QCOMPARE(m_store->widgets().size(), 0);
        QCOMPARE(section->findChildren<QWidget*>("profileRow").size(), 3);

        // Rename the first in place; its row stays the one being typed in.
        auto* name = section->findChildren<QLineEdit*>("profileName").first();
        name->setFocus();
        // Each key changes the name in the store. If that rebuilt the row, the remaining keys
        // would go to a field that is gone; the pointer comparison below guards against it.
        QTest::keyClicks(name, " Base");
        QCOMPARE(m_store->profiles()[0].name, QStringLiteral("Home Base"));
        QCOMPARE(section->findChildren<QLineEdit*>("profileName").first(), name);
        // A symbol from the menu.
        QMenu* symbols = section->findChildren<QToolButton*>("profileSymbol").at(1)->menu();
        QCOMPARE(symbols->actions().size(), ProfilesSection::symbols().size());
        // Entries follow the order of ProfilesSection::symbols(). The second row is edited while
        // the third profile is active, so the change must go by row and not by the active profile.
        symbols->actions().at(3)->trigger();
        QCOMPARE(m_store->profiles()[1].symbol, QStringLiteral("moon.fill"));
        // Switch to the first, then delete the empty one.
        section->findChildren<QPushButton*>("switchProfile").first()->click();
        QCOMPARE(m_store->activeProfileID(), m_store->profiles()[0].id);
        // The last row is the empty profile, so the first two remain.
        section->findChildren<QPushButton*>("deleteProfile").last()->click();
        QCOMPARE(m_store->profiles().size(), 2);
    }
    void appearanceFollowsAnImportedLayout()
    {
        auto* section = open<AppearanceSection>(StudioSection::appearance);
        QVERIFY(section);
        auto* picker = child<SegmentedPicker>(section, "appearance");
        QCOMPARE(picker->segment(0)->text(), QStringLiteral("Match System"));
        // A copy taken before the import, to compare with afterwards.
        const Theme shown = m_store->theme().theme();
        QCOMPARE(child<NumberSlider>(section, "cornerRadius")->value(), shown.cornerRadius);

        // A layout with the same theme, edited elsewhere.
        QTemporaryDir other;
        {
            // The block destroys the second store before the import; only the exported file is
            // passed on.
            AppStore source(other.path());
            source.load();
            Theme edited = source.theme().theme();
            // With equal names, a section that watched the name alone would miss the change.
            QCOMPARE(edited.name, shown.name);
            edited.cornerRadius = 3;
            edited.shadow = !edited.shadow;
            source.theme().setTheme(edited);
            QVERIFY(source.exportSettings(other.filePath("layout-export.json")).ok());
        }
        QVERIFY(m_store->importSettings(other.filePath("layout-export.json")).ok());
        QCOMPARE(m_store->theme().theme().cornerRadius, 3.0);
        // The slider is looked up again at each try, so the check holds even if the import
        // replaces the controls.
        QTRY_COMPARE(child<NumberSlider>(section, "cornerRadius")->value(), 3.0);
        QCOMPARE(child<QCheckBox>(section, "shadow")->isChecked(), !shown.shadow);
    }

    void appearanceEditsTheCurrentTheme()
    {
        auto* section = open<AppearanceSection>(StudioSection::appearance);
        QVERIFY(section);
        auto swatches = section->findChildren<QPushButton*>("themeSwatch");
        QCOMPARE(swatches.size(), builtInThemes().size());
        QVERIFY(swatches.first()->isChecked()); // "Glass", the default
        swatches.at(3)->click();
        // Swatches follow the order of builtInThemes(), so position 3 means the same theme in
        // both.
        QCOMPARE(m_store->theme().theme(), builtInThemes().at(3));
        QTRY_VERIFY(section->findChildren<QPushButton*>("themeSwatch").at(3)->isChecked());

        // One control, one field.
        Theme before = m_store->theme().theme();
        auto* radius = child<NumberSlider>(section, "cornerRadius");
        QCOMPARE(radius->slider()->maximum() > 0, true);
        radius->slider()->setValue(radius->slider()->minimum());
        // Starts as a full copy and gets one change per control. Comparing whole themes then also
        // fails if a control touches some other field.
        Theme expected = before;
        expected.cornerRadius = 0;
        QCOMPARE(m_store->theme().theme(), expected);
        child<QCheckBox>(section, "shadow")->click();
        expected.shadow = !before.shadow;
        QCOMPARE(m_store->theme().theme(), expected);

        // The solid material brings its fill colour.
        auto* material = child<QComboBox>(section, "material");
        // Found by its data, so the order of the entries doesn't matter here.
        const int solid = material->findData(int(MaterialStyle::solid));
        material->setCurrentIndex(solid);
        Q_EMIT material->activated(solid);
        QCOMPARE(m_store->theme().theme().material, MaterialStyle::solid);
        // The colour button is there only while the material is solid, and may appear a little
        // after the choice.
        QTRY_VERIFY(child<ColourButton>(section, "solidHex"));
        child<ColourButton>(section, "solidHex")->choose(QColor(0x12, 0x34, 0x56));
        QCOMPARE(m_store->theme().theme().solidHex, QStringLiteral("#123456"));
    }
};

QTEST_MAIN(TestSettingsSections)
#include "tst_settingssections.moc"
