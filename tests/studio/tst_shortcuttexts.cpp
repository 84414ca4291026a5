// What the program says about its shortcuts in an X11 session, in a Wayland session whose
// desktop registers them (and may have rebound them), and in one that offers no such service.
#include "ShortcutTexts.h"

#include <QTest>

namespace {
// Compares the finished texts about shortcuts, word for word, for three ways in which keys can
// reach the program. This helper builds the listing that the text functions take, so a test
// chooses only the route and the keys of "edit"; the other four keys stay fixed. No window or
// desktop service is needed, since the texts depend on the listing alone.
ShortcutListing listing(ShortcutListing::Route route, const QString& editKeys)
{
    ShortcutListing l;
    l.route = route;
    l.entries = {{"edit", editKeys}, {"hide", "Meta+Alt+W"}, {"studio", "Meta+Alt+G"},
                 {"tidy", "Meta+Alt+T"}, {"keyboard", "Meta+Alt+K"}};
    return l;
}
} // namespace

class TestShortcutTexts final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row holds one listing and the four texts expected from it. Notice and standard error stay
    // empty unless the keys are limited to X11 windows.
    void perSession_data()
    {
        using R = ShortcutListing::Route;
        QTest::addColumn<ShortcutListing>("listing");
        QTest::addColumn<QString>("welcome");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("standardError");
        QTest::addColumn<QString>("noTray");
        // The shared beginning; rows add how to reach Studio by key, with a condition where that
        // key doesn't always work.
        const QString tray = "There is no system tray here: open Studio with 'tessaly studio' or "
                             "by launching Tessaly again";
        QTest::newRow("X11")
            << listing(R::x11, "Meta+Alt+E")
            << "Meta+Alt+E edit layout · Meta+Alt+W hide all · Meta+Alt+G Studio · Meta+Alt+K "
               "widgets from the keyboard"
            << "" << "" << tray + ", or press Meta+Alt+G.";
        // The rebound key must show in the welcome text. The tray text names only Studio's key, so
        // it is the same as for X11.
        QTest::newRow("Wayland, the desktop registers them (edit rebound)")
            << listing(R::service, "Meta+Ctrl+E")
            << "Meta+Ctrl+E edit layout · Meta+Alt+W hide all · Meta+Alt+G Studio · Meta+Alt+K "
               "widgets from the keyboard"
            << "" << "" << tray + ", or press Meta+Alt+G.";
        // Welcome still lists the same keys as under X11; the limit is explained in the other
        // three texts.
        QTest::newRow("Wayland, no shortcut service")
            << listing(R::x11FocusOnly, "Meta+Alt+E")
            << "Meta+Alt+E edit layout · Meta+Alt+W hide all · Meta+Alt+G Studio · Meta+Alt+K "
               "widgets from the keyboard"
            << "This Wayland desktop offers programs no shortcuts of their own, so these keys "
               "work only while an X11 window has focus. For keys that always work, bind these "
               "commands in the desktop's own keyboard settings: “tessaly edit” (edit layout), "
               "“tessaly hide” (hide or show all widgets), “tessaly studio” (open Studio), "
               "“tessaly tidy” (tidy up now), “tessaly keyboard” (keyboard to the widgets)."
            << "tessaly: this Wayland desktop offers programs no shortcuts of their own, so "
               "Tessaly's keys work only while an X11 window has focus. For keys that always "
               "work, bind these commands in the desktop's own keyboard settings:\n"
               "  tessaly edit      Edit layout (now Meta+Alt+E)\n"
               "  tessaly hide      Hide / show all widgets (now Meta+Alt+W)\n"
               "  tessaly studio    Open Studio (now Meta+Alt+G)\n"
               "  tessaly tidy      Tidy up now (run rules) (now Meta+Alt+T)\n"
               "  tessaly keyboard  Keyboard to the widgets (now Meta+Alt+K)\n"
            << tray + ", or press Meta+Alt+G while an X11 window has focus.";
    }
    void perSession()
    {
        // From here on, listing is the row's value and hides the helper function of the same name.
        QFETCH(ShortcutListing, listing);
        QFETCH(QString, welcome);
        QFETCH(QString, notice);
        QFETCH(QString, standardError);
        QFETCH(QString, noTray);
        QCOMPARE(ShortcutTexts::welcomeKeys(listing), welcome);
        QCOMPARE(ShortcutTexts::notice(listing), notice);
        QCOMPARE(ShortcutTexts::standardError(listing), standardError);
        QCOMPARE(ShortcutTexts::noTray(listing), noTray);
    }

    void theProgramAsTheUserMustNameIt()
    {
        ShortcutListing l = listing(ShortcutListing::Route::x11FocusOnly, "Meta+Alt+E");
        // A program path takes the place of the plain name in a command, so what the user copies
        // can be run as it stands.
        l.program = "/opt/tessaly/bin/tessaly";
        QCOMPARE(ShortcutTexts::commandLine(l, "keyboard"),
                 QStringLiteral("/opt/tessaly/bin/tessaly keyboard"));
        QVERIFY(ShortcutTexts::notice(l).contains("“/opt/tessaly/bin/tessaly hide”"));
    }
};

// No application object is created, which is enough for functions that only build text.
QTEST_APPLESS_MAIN(TestShortcutTexts)
#include "tst_shortcuttexts.moc"
