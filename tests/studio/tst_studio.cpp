// Studio: opening, navigation, Welcome, the gallery and My Desktop with its inspector.
#include "AddedMark.h"
#include "AppStore.h"
#include "Catalogue.h"
#include "ColourButton.h"
#include "DesktopSection.h"
#include "GallerySearch.h"
#include "GallerySection.h"
#include "NumberSlider.h"
#include "ShortcutTexts.h"
#include "Studio.h"
#include "StudioWindow.h"
#include "WidgetConfigForm.h"
#include "WidgetDetails.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Exercises a whole Studio on a fresh store, from opening its window to editing a widget in the
// inspector. Changes run both ways: a test operates a control and reads the store or Studio's
// state, or changes those and reads the controls. A reveal hook writes the requested ids to
// m_revealed instead of showing a widget on a desktop. Where the window may catch up later, the
// checks wait with QTRY macros and look the control up again.
class TestStudio final : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<Studio> m_studio;
    QList<QUuid> m_revealed;

    // Null when another section is on show. Some tests use the result without a check, so they
    // rely on having opened the right section first.
    template <typename T> T* section() const
    {
        return qobject_cast<T*>(m_studio->window()->sectionView());
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_dir->path());
        m_store->load();
        StudioHooks hooks;
        // The order of the ids is kept, so a test can compare the whole list and also notice a
        // second, unwanted reveal.
        hooks.reveal = [this](const QUuid& id) { m_revealed.append(id); };
        m_revealed.clear();
        m_studio = std::make_unique<Studio>(*m_store, hooks);
    }
    // Studio holds a reference to the store, so it has to go first. The folder lasts until init()
    // replaces it.
    void cleanup()
    {
        m_studio.reset();
        m_store.reset();
    }

    /// The click-through note names the keys that turn on Edit Layout as the desktop holds them.
    void clickThroughNoteNamesTheEditKeys()
    {
        // Hooks are passed at construction, so the Studio from init() is dropped and another is
        // built with its own.
        m_studio.reset();
        StudioHooks hooks;
        hooks.shortcuts = [] {
            // Only the keys of "edit" differ from the standard listing, so the note can't pass by
            // showing the standard keys.
            ShortcutListing listing = ShortcutTexts::standardListing();
            for (auto& entry : listing.entries) {
                if (entry.command == "edit")
                    entry.keys = "Meta+Ctrl+E"; // rebound in the desktop's settings
            }
            return listing;
        };
        m_studio = std::make_unique<Studio>(*m_store, hooks);
        const WidgetModelPtr widget = m_store->widgets().first();
        m_studio->open(StudioSection::desktop, widget->id());
        WidgetDetails* inspector = section<DesktopSection>()->inspector();
        QVERIFY(inspector);
        QStringList notes;
        for (const QLabel* label : inspector->findChildren<QLabel*>()) {
            if (label->text().startsWith("Clicks pass through"))
                notes << label->text();
        }
        // Exactly one, so the note is neither missing nor shown twice.
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes.first().contains("(Meta+Ctrl+E)"), qPrintable(notes.first()));
    }

    void openMakesTheWindowOnce()
    {
        // Creating Studio makes no window; the first open() does. The state exists before that and
        // starts at the gallery.
        QVERIFY(!m_studio->window());
        QCOMPARE(m_studio->state().section(), StudioSection::gallery);
        m_studio->open();
        StudioWindow* window = m_studio->window();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QString("Tessaly Studio"));
        // Centred on the 1280 x 720 test screen, with room for a title bar of 28 and borders
        // of 2 until the frame is known: (1276 - 1000) / 2 + 2 and (690 - 660) / 2 + 28.
        QCOMPARE(window->geometry(), QRect(140, 43, 1000, 660));
        QCOMPARE(window->minimumSize(), QSize(820, 520));
        QVERIFY(window->isVisible());
        QVERIFY(section<GallerySection>());

        const WidgetModelPtr clock = m_store->widgets().first();
        m_studio->open(StudioSection::desktop, clock->id());
        QCOMPARE(m_studio->window(), window); // switched in place
        QCOMPARE(m_studio->state().section(), StudioSection::desktop);
        // The state keeps the widget's id, not a pointer to the widget.
        QCOMPARE(m_studio->state().selectedWidget(), std::optional(clock->id()));
        QTRY_VERIFY(section<DesktopSection>());
        QVERIFY(section<DesktopSection>()->inspector());
        QCOMPARE(section<DesktopSection>()->inspector()->model(), clock);

        // Closing drops the window; the next open builds one where Studio was.
        window->close();
        // The window may go a little after close() returns, so this waits for it.
        QTRY_VERIFY(!m_studio->window());
        m_studio->open();
        // The section is remembered by Studio's state, which outlives the window.
        QCOMPARE(m_studio->state().section(), StudioSection::desktop);
        QTRY_VERIFY(section<DesktopSection>());
    }

    // The section column is an int so that -1 can stand for "no such section".
    void sectionNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("section");
        QTest::newRow("welcome") << "welcome" << int(StudioSection::welcome);
        QTest::newRow("any case") << "Gallery" << int(StudioSection::gallery);
        QTest::newRow("general") << "general" << int(StudioSection::general);
        QTest::newRow("unknown") << "settings" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void sectionNames()
    {
        QFETCH(QString, name);
        QFETCH(int, section);
        const auto found = studioSectionFromName(name);
        // The function gives an optional; an empty one becomes -1 to match the rows.
        QCOMPARE(found ? int(*found) : -1, section);
    }

    void sidebarNavigatesAndSectionsSayTheirTitle()
    {
        m_studio->open(StudioSection::welcome);
        QListWidget* sidebar = m_studio->window()->sidebar();
        QCOMPARE(sidebar->count(), 8);
        QCOMPARE(sidebar->item(2)->text(), QString("My Desktop"));
        QCOMPARE(sidebar->currentRow(), 0);
        for (StudioSection s :
             {StudioSection::organizer, StudioSection::appearance, StudioSection::profiles,
              StudioSection::privacy, StudioSection::general}) {
            // The row number is the section's enum value, so the sidebar must list sections in the
            // order of the enum.
            sidebar->setCurrentRow(int(s));
            QCOMPARE(m_studio->state().section(), s);
            QWidget* view = m_studio->window()->sectionView();
            QCOMPARE(view->findChild<QLabel*>("title")->text(), studioSectionTitle(s));
            QVERIFY(!view->findChild<QLabel*>("coming")); // every section is built
        }
        // The other direction: a change of state has to move the sidebar's selection, here to row
        // 1.
        m_studio->state().setSection(StudioSection::gallery);
        QCOMPARE(sidebar->currentRow(), 1);
    }

    // Checks both directions: a click on the box starts Edit Layout in the store, and ending it in
    // the store clears the box.
    void editCardFollowsEditMode()
    {
        m_studio->open();
        auto* edit = m_studio->window()->findChild<QCheckBox*>("editLayout");
        auto* caption = m_studio->window()->findChild<QLabel*>("caption");
        QVERIFY(caption->text().startsWith("Turn on to move"));
        edit->click();
        QVERIFY(m_store->edit().isEditing());
        QVERIFY(caption->text().startsWith("Drag widgets"));
        m_store->edit().setEditing(false);
        QVERIFY(!edit->isChecked());
    }

    void menuBarCarriesTheMainMenu()
    {
        m_studio->open();
        QStringList titles;
        for (QAction* menu : m_studio->window()->menuBar()->actions())
            titles.append(menu->text());
        QCOMPARE(titles, (QStringList{"Tessaly", "Edit", "Window"}));
        QStringList items;
        for (QAction* a : m_studio->window()->menuBar()->actions().first()->menu()->actions())
            items.append(a->text());
        // The empty text is the separator between Settings and the other two.
        QCOMPARE(items, (QStringList{"Settings…", "", "Hide Tessaly Windows", "Quit Tessaly"}));
    }

    void welcomeGetStarted()
    {
        QVERIFY(!m_store->onboarded());
        m_studio->open(StudioSection::welcome);
        QWidget* view = m_studio->window()->sectionView();
        auto* zones = view->findChild<QCheckBox*>("zonesReplaceIcons");
        QCOMPARE(zones->isChecked(), m_store->zonesReplaceIcons());
        zones->click();
        // Compared with the store before and after the click, so box and setting have to agree in
        // both states.
        QCOMPARE(zones->isChecked(), m_store->zonesReplaceIcons());
        QVERIFY(!view->findChild<QCheckBox*>("loginItem")->isEnabled()); // no login item hook
        // One click does two things: it records that Welcome is finished, and it moves on to the
        // gallery.
        view->findChild<QPushButton*>("getStarted")->click();
        QVERIFY(m_store->onboarded());
        QCOMPARE(m_studio->state().section(), StudioSection::gallery);
    }

    // Rows cover a match in the subtitle whatever the case, an accent in the query, a match in the
    // title, and no match.
    void gallerySearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("subtitle only") << "HOLDING AREA" << QStringList{"zone.shelf"};
        QTest::newRow("diacritics in the query") << "flíp" << QStringList{"clock.flip"};
        QTest::newRow("title") << "crypto" << QStringList{"crypto"};
        QTest::newRow("nothing") << "zzzz" << QStringList{};
    }
    void gallerySearch()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        QStringList found;
        // Results come in groups; they are flattened here in group order, so the expected ids
        // depend on that order too.
        for (const auto& group : GallerySearch::groups(Catalogue::presets(), query)) {
            for (const WidgetPreset& p : group.presets)
                found.append(p.id);
        }
        QCOMPARE(found, ids);
        // Folding lowers the case and drops the accents, which is how "flíp" finds "clock.flip".
        QCOMPARE(GallerySearch::folded("Crème Brûlée"), QString("creme brulee"));
        // An empty query filters nothing and gives all six groups.
        QCOMPARE(GallerySearch::groups(Catalogue::presets(), {}).size(), 6);
    }

    void galleryCardsFollowTheSearch()
    {
        m_studio->open(StudioSection::gallery);
        auto* gallery = section<GallerySection>();
        QCOMPARE(gallery->searchField()->placeholderText(), QString("Search 36 widgets"));
        QCOMPARE(gallery->findChildren<QPushButton*>("add").size(), 36);
        // setText() sends the same textChanged() as typing does, so the search runs as it would
        // for a user.
        gallery->searchField()->setText("clock");
        QTRY_COMPARE(gallery->findChildren<QPushButton*>("add").size(), 4);
        QStringList categories;
        for (auto* label : gallery->findChildren<QLabel*>("category"))
            categories.append(label->text());
        // A category without a match loses its heading as well, so one of them is left.
        QCOMPARE(categories, QStringList{"Essentials"});
    }

    void addShowsAddedAndReveals()
    {
        m_studio->open(StudioSection::gallery);
        auto* gallery = section<GallerySection>();
        const int before = int(m_store->widgets().size());
        QPushButton* button = nullptr;
        // The cards' buttons share the name "add"; the presetId property tells them apart.
        for (auto* b : gallery->findChildren<QPushButton*>("add")) {
            if (b->property("presetId") == "notes")
                button = b;
        }
        QCOMPARE(button->text(), QString("Add to Desktop"));
        button->click();
        QCOMPARE(m_store->widgets().size(), before + 1);
        QCOMPARE(m_store->widgets().last()->kind(), WidgetKind::notes);
        // Adding reveals the new widget once, by the id the store gave it.
        QCOMPARE(m_revealed, QList<QUuid>{m_store->widgets().last()->id()});
        QCOMPARE(button->text(), QString("Added"));
        // The label goes back by itself after about 1.4 s; 4 s leaves room for a slow machine. The
        // same button is read throughout, so adding must not rebuild the cards.
        QTRY_COMPARE_WITH_TIMEOUT(button->text(), QString("Add to Desktop"), 4000);
    }

    void addedMarkTimers()
    {
        AddedMark mark;
        QSignalSpy changes(&mark, &AddedMark::changed);
        // The same preset twice: the first timer finds its own id and ends the mark.
        mark.mark("a");
        mark.mark("a");
        // Marking the same preset again changes nothing on show, so there is one signal for two
        // calls.
        QCOMPARE(changes.count(), 1);
        // Called by hand in place of the timer, so the order of events is fixed and nothing has to
        // wait.
        mark.expire("a");
        QVERIFY(!mark.presetId());
        // A, then B: A's timer finds B and does nothing.
        mark.mark("a");
        mark.mark("b");
        // The mark belongs to "b" now, so ending "a" must leave it alone.
        mark.expire("a");
        QCOMPARE(mark.presetId(), std::optional<QString>("b"));
        mark.expire("b");
        QVERIFY(!mark.presetId());

        // Left alone, a mark ends by its own timer, no sooner than 1.4 s (a coarse timer may
        // fire up to 5 % early).
        changes.clear();
        QElapsedTimer clock;
        // Started before the mark, so the measured time can't be shorter than the timer's own.
        clock.start();
        mark.mark("c");
        QCOMPARE(changes.count(), 1);
        QVERIFY(changes.wait(10000));
        QVERIFY(!mark.presetId());
        // The limit works out at 1400 * 95 / 100 = 1330 ms.
        QVERIFY2(clock.elapsed() >= 1400 * 95 / 100, qPrintable(QString::number(clock.elapsed())));
    }

    void desktopListAndPlaceholders()
    {
        m_studio->open(StudioSection::desktop);
        auto* desktop = section<DesktopSection>();
        QCOMPARE(desktop->list()->count(), m_store->widgets().size());
        QCOMPARE(desktop->findChild<QLabel*>("listHeader")->text(),
                 "On " + m_store->profile(m_store->activeProfileID())->name);
        QCOMPARE(desktop->placeholderTitle(), QString("Select a Widget"));
        // Selecting a row writes the widget's id to the state, and the inspector follows from
        // there.
        desktop->list()->setCurrentRow(1);
        QCOMPARE(m_studio->state().selectedWidget(), std::optional(m_store->widgets()[1]->id()));
        QTRY_VERIFY(desktop->inspector());

        // Removing the selected widget shows the placeholder again.
        desktop->inspector()->findChild<QPushButton*>("remove")->click();
        QTRY_COMPARE(desktop->placeholderTitle(), QString("Select a Widget"));
        QCOMPARE(desktop->list()->count(), m_store->widgets().size());

        // Walks a copy, because removeWidget() changes the store's list during the loop.
        for (const WidgetModelPtr& m : QList<WidgetModelPtr>(m_store->widgets()))
            m_store->removeWidget(m->id());
        // An empty desktop has a title of its own, different from the one for nothing selected.
        QTRY_COMPARE(desktop->placeholderTitle(), QString("No Widgets"));
    }

    // Only a change that the row shows may touch the list: the title is on the row, the note's
    // text isn't. Without this distinction, typing a note would rebuild the list at every key.
    void desktopRowsFollowOnlyWhatTheyShow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed"); // set key by key, as typing does
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("a note's text") << "text"
                                       << "Milk, eggs and bread" << false;
        QTest::newRow("its title") << "title"
                                   << "Shopping" << true;
    }
    void desktopRowsFollowOnlyWhatTheyShow()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(bool, rebuilt);
        const WidgetModelPtr note = m_store->addWidget(*Catalogue::preset("notes"));
        m_studio->open(StudioSection::desktop);
        auto* desktop = section<DesktopSection>();
        QListWidget* list = desktop->list();
        // A new widget is added at the end, so its row is the last.
        const int row = list->count() - 1;
        // A QPointer turns null when the widget is deleted, so a rebuilt row can't pass for the
        // old one.
        QPointer<QWidget> before = list->itemWidget(list->item(row));
        QVERIFY(before);
        // Counts inserted rows, which also shows a list that was cleared and filled again.
        QSignalSpy rows(list->model(), &QAbstractItemModel::rowsInserted);
        // Sets "S", "Sh", "Sho" and so on; events run after each step, so a delayed refresh gets
        // its chance between keys.
        for (qsizetype i = 1; i <= typed.size(); ++i) {
            note->setText(key, typed.left(i));
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        if (!rebuilt) {
            QCOMPARE(list->itemWidget(list->item(row)), before.data());
            QCOMPARE(rows.count(), 0);
            return;
        }
        // Item and widget are fetched again at each try, since the refresh may have replaced both.
        QTRY_COMPARE(list->itemWidget(list->item(row))->findChild<QLabel*>("rowTitle")->text(),
                     typed);
    }

    // Goes through the inspector's controls on one clock that is added for the purpose, comparing
    // each with the widget's own config.
    void inspectorLookAndPlacement()
    {
        const WidgetModelPtr clock = m_store->addWidget(*Catalogue::preset("clock.digital"));
        clock->setText("material", "frosted");
        m_studio->open(StudioSection::desktop, clock->id());
        auto* desktop = section<DesktopSection>();
        WidgetDetails* inspector = desktop->inspector();
        QVERIFY(inspector->findChild<WidgetConfigForm*>());

        // "Use Theme" removes the material.
        auto* background = inspector->findChild<QComboBox*>("material");
        QCOMPARE(background->currentText(), materialStyleTitle(MaterialStyle::frosted));
        // The Home key picks the first entry as a user would. The key must then be gone from the
        // config, not stored as an empty value, so that the theme applies again.
        QTest::keyClick(background, Qt::Key_Home);
        QVERIFY(!clock->config().contains("material"));

        // The tint strength appears only once a tint is chosen.
        QVERIFY(!inspector->findChild<NumberSlider*>("tintOpacity"));
        QCOMPARE(inspector->findChild<ColourButton*>("tintHex")->colour(), QString("#000000"));
        inspector->findChild<ColourButton*>("tintHex")->choose(QColor("#336699"));
        QCOMPARE(clock->text("tintHex"), QString("#336699"));
        QTRY_VERIFY(inspector->findChild<NumberSlider*>("tintOpacity"));
        // Nothing has set a strength yet, so the slider shows the default of 0.45.
        QCOMPARE(inspector->findChild<NumberSlider*>("tintOpacity")->value(), 0.45);

        // Gradient colours show while the material is the gradient.
        QVERIFY(!inspector->findChild<ColourButton*>("gradA"));
        // Changed in the model and not through the combo box, so the inspector has to follow the
        // widget itself.
        clock->setText("material", "gradient");
        QTRY_VERIFY(inspector->findChild<ColourButton*>("gradA"));
        // The widget has no gradient colour of its own, so the button shows the theme's.
        QCOMPARE(inspector->findChild<ColourButton*>("gradA")->colour(),
                 m_store->theme().theme().gradientA);

        inspector->findChild<QCheckBox*>("hidden")->click();
        QVERIFY(clock->hidden());
        inspector->findChild<QCheckBox*>("floating")->click();
        // The second argument is the answer for a missing key, so true proves that the click
        // stored it.
        QVERIFY(clock->boolean("floating", false));

        const QString position = inspector->findChild<QLabel*>("position")->text();
        // The label shows whole numbers, so the frame is rounded here in the same way.
        QCOMPARE(position, QString("x %1  y %2  ·  %3 × %4")
                               .arg(qRound64(clock->frame().x))
                               .arg(qRound64(clock->frame().y))
                               .arg(qRound64(clock->frame().w))
                               .arg(qRound64(clock->frame().h)));

        // Without a window manager the stacking rule goes into the model.
        inspector->findChild<QPushButton*>("bringToFront")->click();
        // The clock must be strictly above the others; a tie would leave the order open. A widget
        // without a layer counts as 0.
        for (const WidgetModelPtr& m : m_store->widgets()) {
            if (m != clock)
                QVERIFY(clock->number("layer", 0) > m->number("layer", 0));
        }
        inspector->findChild<QPushButton*>("sendToBack")->click();
        // Strictly below as well: with another widget at 0, the clock needs a negative layer.
        for (const WidgetModelPtr& m : m_store->widgets()) {
            if (m != clock)
                QVERIFY(clock->number("layer", 0) < m->number("layer", 0));
        }

        inspector->findChild<QPushButton*>("locate")->click();
        // The list was empty until now, so adding the clock through the store revealed nothing;
        // only the button did.
        QCOMPARE(m_revealed, QList<QUuid>{clock->id()});

        const int count = int(m_store->widgets().size());
        inspector->findChild<QPushButton*>("duplicate")->click();
        QTRY_COMPARE(m_store->widgets().size(), count + 1);
    }
};

// Written out instead of using QTEST_MAIN, because the platform has to be set before the
// application object exists. The window geometry checked above depends on that screen's size.
int main(int argc, char** argv)
{
    // One screen of a known size.
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" TESSALY_TEST_DATA "/offscreen-1280x720.json");
    // Qt reads QT_QPA_PLATFORM while this is constructed; setting it afterwards would have no
    // effect.
    QApplication app(argc, argv);
    TestStudio test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_studio.moc"
