// Welcome tells the user what stands between them and the program: no tray, shortcuts held
// elsewhere, changes not saved, and what this session cannot do.
#include "AppStore.h"
#include "DesktopClickWatcher.h"
#include "ShortcutTexts.h"
#include "Studio.h"
#include "StudioWindow.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// Checks which lines Studio's Welcome and General pages show for a given session. Each test builds
// its own store in a temporary directory and fills StudioHooks with callbacks that answer for the
// system, so both X11 and Wayland cases run on any machine. It then opens a section and reads
// labels by object name; a line that must not be shown is tested by its label being absent or by
// counting a phrase over the labels. The test methods share no members.
class TestWelcomeNotices final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noticesAreShownAndAbsentWithoutThem()
    {
        QTemporaryDir dir;
        AppStore store(dir.path());
        store.load();
        // Captured by reference in the hook, so it must outlive both Studios, and filling it later
        // changes what the same hook returns.
        QStringList notices;
        StudioHooks hooks;
        hooks.notices = [&notices] { return notices; };
        {
            // The inner scope destroys this Studio before the next one is built on the same store.
            // With an empty list the label must not exist at all, not merely be blank.
            Studio studio(store, hooks);
            studio.open(StudioSection::welcome);
            QVERIFY(!studio.window()->findChild<QLabel*>("notices"));
        }
        notices = {"There is no system tray here.", "Another program holds Meta+Alt+T."};
        Studio studio(store, hooks);
        studio.open(StudioSection::welcome);
        auto* label = studio.window()->findChild<QLabel*>("notices");
        QVERIFY(label);
        // All notices share one label, one per line and in the order the hook gave them.
        QCOMPARE(label->text(),
                 QStringLiteral("There is no system tray here.\nAnother program holds Meta+Alt+T."));
    }

    void doubleClickIsPromisedOnlyWhereItWorks_data()
    {
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<QString>("says");
        QTest::newRow("X11 session") << false << "Double-click the desktop to hide everything.";
        QTest::newRow("Wayland session")
            << true << "hides the widgets only in an X11 session: in this Wayland session of GNOME";
    }
    void doubleClickIsPromisedOnlyWhereItWorks()
    {
        QFETCH(bool, wayland);
        QFETCH(QString, says);
        QTemporaryDir dir;
        AppStore store(dir.path());
        store.load();
        SessionKind session;
        session.wayland = wayland;
        // Set in both rows, but it shows only in the Wayland text, which names GNOME.
        session.compositor = SessionKind::Compositor::Gnome;
        StudioHooks hooks;
        // The reason comes from the real DesktopClickWatcher, so its wording is tested together
        // with the page that shows it.
        hooks.doubleClickUnavailable = [session] {
            return DesktopClickWatcher::unavailableReason(session);
        };
        Studio studio(store, hooks);
        studio.open(StudioSection::welcome);
        auto* label = studio.window()->findChild<QLabel*>("doubleClick");
        QVERIFY(label);
        QVERIFY2(label->text().contains(says), qPrintable(label->text()));
        // No other line of the page promises it.
        int promises = 0;
        // Each match adds one. Ignoring case matters, because the X11 sentence begins with a
        // capital "Double-click" and has to be counted: it is the 1 expected below. On Wayland
        // even the explaining label must not contain the phrase, so the sum is 0.
        for (const QLabel* l : studio.window()->findChildren<QLabel*>())
            promises += l->text().contains("double-click the desktop", Qt::CaseInsensitive);
        QCOMPARE(promises, wayland ? 0 : 1);
    }

    /// Where Tessaly cannot see what covers a widget, no page says covered widgets pause.
    void pausingWhenCoveredIsPromisedOnlyWhereSeen_data()
    {
        QTest::addColumn<bool>("seen");
        QTest::newRow("X11 session") << true;
        QTest::newRow("Wayland session") << false;
    }
    void pausingWhenCoveredIsPromisedOnlyWhereSeen()
    {
        QFETCH(bool, seen);
        QTemporaryDir dir;
        AppStore store(dir.path());
        store.load();
        StudioHooks hooks;
        hooks.coverageSeen = [seen] { return seen; };
        Studio studio(store, hooks);
        // Counts the labels of one page that make the promise. A page that is not found gives -1,
        // so a missing page cannot pass for one with no promise.
        const auto promises = [&studio](const char* section) {
            int n = 0;
            const auto* page = studio.window()->findChild<QWidget*>(section);
            for (const QLabel* l : page ? page->findChildren<QLabel*>() : QList<QLabel*>())
                n += l->text().contains("pause when covered", Qt::CaseInsensitive);
            return page ? n : -1;
        };
        studio.open(StudioSection::welcome);
        QCOMPARE(promises("section-welcome"), seen ? 1 : 0);
        studio.open(StudioSection::general);
        // Waits for a label of the General page before counting, since its content may arrive
        // after open() returns; counting too early could give a false 0.
        QTRY_VERIFY(studio.window()->findChild<QLabel*>("keys-edit"));
        QCOMPARE(promises("section-general"), seen ? 1 : 0);
    }

    /// Welcome and General list the keys as they stand, and say where they work only with an X11
    /// window focused.
    void shortcutsAsTheyStand_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<bool>("notice");
        QTest::newRow("X11") << int(ShortcutListing::Route::x11) << false;
        QTest::newRow("Wayland, the desktop holds them") << int(ShortcutListing::Route::service)
                                                         << false;
        // Of the three routes only this one calls for the notice.
        QTest::newRow("Wayland, no shortcut service")
            << int(ShortcutListing::Route::x11FocusOnly) << true;
    }
    void shortcutsAsTheyStand()
    {
        QFETCH(int, route);
        QFETCH(bool, notice);
        QTemporaryDir dir;
        AppStore store(dir.path());
        store.load();
        // Starts from the standard keys and changes only the first entry, the one shown as edit
        // layout. The others keep their defaults, such as Meta+Alt+K for the keyboard.
        ShortcutListing listing = ShortcutTexts::standardListing();
        listing.route = ShortcutListing::Route(route);
        listing.entries[0].keys = "Meta+Ctrl+E"; // rebound in the desktop's settings
        StudioHooks hooks;
        // The lambda copies the listing, so the route and the rebound key have to be set before
        // this line.
        hooks.shortcuts = [listing] { return listing; };
        Studio studio(store, hooks);
        studio.open(StudioSection::welcome);
        auto* keys = studio.window()->findChild<QLabel*>("shortcutKeys");
        QVERIFY(keys);
        QVERIFY2(keys->text().startsWith("Shortcuts: Meta+Ctrl+E edit layout · Meta+Alt+W"),
                 qPrintable(keys->text()));
        studio.open(StudioSection::general);
        QTRY_VERIFY(studio.window()->findChild<QLabel*>("keys-edit"));
        QCOMPARE(studio.window()->findChild<QLabel*>("keys-edit")->text(), "Meta+Ctrl+E");
        QCOMPARE(studio.window()->findChild<QLabel*>("keys-keyboard")->text(), "Meta+Alt+K");
        auto* note = studio.window()->findChild<QLabel*>("shortcutsNotice");
        // Checked both ways: the label must exist on the focus-only route and must be absent on
        // the other two.
        QCOMPARE(note != nullptr, notice);
        if (note)
            QCOMPARE(note->text(), ShortcutTexts::notice(listing));
    }
};

// The pages are made of widgets, so the tests need the full QApplication that this macro creates.
QTEST_MAIN(TestWelcomeNotices)
#include "tst_welcomenotices.moc"
