// The desktop-icon adapters against fake desktop tools that record their argument lists: what
// each reads, the exact commands that hide and restore, tools that fail, hang or are missing,
// and which adapter each XDG_CURRENT_DESKTOP value picks.
#include "FakeHostTools.h"

#include "iconhost/DesktopIconHosts.h"
#include "iconhost/GSettingsIconHost.h"
#include "iconhost/GnomeIconHost.h"
#include "iconhost/HostProgram.h"
#include "iconhost/LxqtIconHost.h"
#include "iconhost/XfceIconHost.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTest>

using Setting = DesktopIconHost::Setting;
// Needed to carry a Setting through addColumn() and QFETCH; the macro has to stand at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Setting)

namespace {
// Builds a fresh adapter for the host name in a data row. An id that matches none of the three
// tests ends up as Xfce, so a misspelt name in a row would not fail here but run against the wrong
// adapter.
std::unique_ptr<DesktopIconHost> hostNamed(const QString& id)
{
    if (id == "gnome")
        return std::make_unique<GnomeIconHost>();
    if (id == "cinnamon")
        return GSettingsIconHost::cinnamon();
    if (id == "mate")
        return GSettingsIconHost::mate();
    return std::make_unique<XfceIconHost>();
}
} // namespace

// The tests for the tool-driven hosts share a pattern: seed the fake's state files, act through a
// new adapter, then look at the recorded commands and at the state left behind. Recorded calls and
// adapter state do not pass from one row to the next, because both objects are local to the test
// function.
class TestDesktopIconHosts final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hideAndRestoreExactly_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("stateFile");
        QTest::addColumn<QByteArray>("before"); // empty: not set at all
        // A default-constructed Setting means the key was never set, which is not the same as any
        // value it could hold; restoring it has to unset the key again.
        QTest::addColumn<Setting>("read");
        QTest::addColumn<QStringList>("hide");
        QTest::addColumn<QStringList>("restore");
        QTest::addColumn<QByteArray>("after"); // empty: not set at all

        const QString xfce = "xfce4-desktop_desktop-icons_style";
        const QStringList style = {"xfconf-query", "-c", "xfce4-desktop", "-p",
                                   "/desktop-icons/style"};
        // Any style other than 0 shows icons, so hiding writes 0 and restoring writes back the 1
        // that was read. The value travels as text but is stored with an explicit int type.
        QTest::newRow("xfce windows style")
            << "xfce" << xfce << QByteArray("1") << Setting("1")
            << (style + QStringList{"-n", "-t", "int", "-s", "0"})
            << (style + QStringList{"-n", "-t", "int", "-s", "1"}) << QByteArray("1");
        // Nothing was set before, so restoring resets the property with -r instead of writing some
        // default, and the state file must be gone afterwards.
        QTest::newRow("xfce never set") << "xfce" << xfce << QByteArray() << Setting()
                                        << (style + QStringList{"-n", "-t", "int", "-s", "0"})
                                        << (style + QStringList{"-r"}) << QByteArray();

        const QStringList layout = {"gsettings", "set", "org.nemo.desktop", "desktop-layout"};
        // The single quotes belong to the value: gsettings prints strings in quotes, and the
        // adapter passes the text back as it was read.
        QTest::newRow("cinnamon all screens")
            << "cinnamon"
            << "org.nemo.desktop.desktop-layout" << QByteArray("'true::true'")
            << Setting("'true::true'") << (layout + QStringList{"'false::false'"})
            << (layout + QStringList{"'true::true'"}) << QByteArray("'true::true'");
        // Icons on part of the screens still count as shown. Restoring must give back exactly
        // 'false::true'; writing a general "shown" value such as 'true::true' would put icons
        // where the user had none.
        QTest::newRow("cinnamon other screens only")
            << "cinnamon"
            << "org.nemo.desktop.desktop-layout" << QByteArray("'false::true'")
            << Setting("'false::true'") << (layout + QStringList{"'false::false'"})
            << (layout + QStringList{"'false::true'"}) << QByteArray("'false::true'");

        const QStringList mate = {"gsettings", "set", "org.mate.background", "show-desktop-icons"};
        QTest::newRow("mate") << "mate"
                              << "org.mate.background.show-desktop-icons" << QByteArray("true")
                              << Setting("true") << (mate + QStringList{"false"})
                              << (mate + QStringList{"true"}) << QByteArray("true");

        // Here the setting is not the raw output of the tool but a word, "enabled" or "disabled",
        // derived from the list of extensions. The other extension in the list must survive both
        // the hiding and the restoring.
        QTest::newRow("gnome") << "gnome"
                               << "enabled" << QByteArray("other@example.org\nding@rastersoft.com")
                               << Setting("enabled")
                               << QStringList{"gnome-extensions", "disable", "ding@rastersoft.com"}
                               << QStringList{"gnome-extensions", "enable", "ding@rastersoft.com"}
                               << QByteArray("other@example.org\nding@rastersoft.com");
    }

    void hideAndRestoreExactly()
    {
        QFETCH(QString, host);
        QFETCH(QString, stateFile);
        QFETCH(QByteArray, before);
        QFETCH(Setting, read);
        QFETCH(QStringList, hide);
        QFETCH(QStringList, restore);
        QFETCH(QByteArray, after);
        FakeHostTools tools;
        if (!before.isEmpty())
            tools.set(stateFile, before);
        auto adapter = hostNamed(host);

        const Result<Setting> first = adapter->read(20);
        QVERIFY2(first.ok(), qPrintable(first.error()));
        QCOMPARE(first.value(), read);
        QVERIFY(adapter->showsIcons(first.value()));

        // Forgets the calls made so far, so that the list compared below holds just this write.
        // Comparing with a list of one command also catches an adapter that sends a second one.
        tools.clearCalls();
        QVERIFY(adapter->write(adapter->hiddenSetting(), 20).ok());
        QCOMPARE(tools.writes(), QList<QStringList>{hide});
        // Read back through the adapter instead of trusting the write, so that hiddenSetting() is
        // checked against what the tool really stores.
        const Result<Setting> hidden = adapter->read(20);
        QVERIFY(hidden.ok());
        QVERIFY(!adapter->showsIcons(hidden.value()));

        tools.clearCalls();
        // Restores the value read at the start, not shownSetting(), as that could differ from what
        // the user had.
        QVERIFY(adapter->write(first.value(), 20).ok());
        QCOMPARE(tools.writes(), QList<QStringList>{restore});
        // value() alone may not tell a missing file from an empty one, so existence is checked by
        // itself.
        QCOMPARE(tools.has(stateFile), !after.isEmpty());
        QCOMPARE(tools.value(stateFile), after);
        QVERIFY(adapter->reload(5).ok()); // these desktops apply the setting live
    }

    // gsettings that exits with success but keeps nothing: the write is an error and the host
    // says it is unavailable, with the reason.
    void gsettingsWritesThatDoNotTake_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("stateFile");
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("mate") << "mate"
                              << "org.mate.background.show-desktop-icons" << QByteArray("true");
        QTest::newRow("cinnamon") << "cinnamon"
                                  << "org.nemo.desktop.desktop-layout"
                                  << QByteArray("'true::false'");
    }

    // One adapter is used throughout, because the point is how its own state changes: canSwitch()
    // stays true through writes that take and turns false after the first one that does not.
    void gsettingsWritesThatDoNotTake()
    {
        QFETCH(QString, host);
        QFETCH(QString, stateFile);
        QFETCH(QByteArray, before);
        FakeHostTools tools;
        tools.set(stateFile, before);
        auto adapter = hostNamed(host);
        QVERIFY(adapter->canSwitch());
        QVERIFY(adapter->write(adapter->hiddenSetting(), 20).ok()); // a write that takes
        QVERIFY(adapter->canSwitch());
        QVERIFY(adapter->write(Setting(before), 20).ok());

        // From here on the fake accepts a write and reports success but keeps the old value, so
        // the failure can be noticed only by reading the value back.
        tools.ignoringWrites(true);
        const Result<void> written = adapter->write(adapter->hiddenSetting(), 20);
        QVERIFY(!written.ok());
        QVERIFY(!adapter->canSwitch());
        // The error of the write and the lasting reason are the same text, and it names the value
        // that stayed in place.
        QCOMPARE(adapter->unavailableReason(), written.error());
        QVERIFY2(written.error().startsWith(QLatin1String("Not available")) &&
                     written.error().contains(QString::fromLatin1(before)),
                 qPrintable(written.error()));
        QCOMPARE(tools.value(stateFile), before);
    }

    // Just the exact hidden value of a host counts as hidden; unset, unknown and unreadable values
    // count as shown, as the rows for Xfce and Cinnamon spell out.
    void settingsThatMeanHidden_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<bool>("shows");
        QTest::newRow("xfce none") << "xfce" << Setting("0") << false;
        QTest::newRow("xfce files") << "xfce" << Setting("2") << true;
        QTest::newRow("xfce unset") << "xfce" << Setting() << true;
        // "x" is not a number, and a conversion that yields 0 on failure would make it look like
        // the hidden style.
        QTest::newRow("xfce garbage counts as shown") << "xfce" << Setting("x") << true;
        QTest::newRow("cinnamon none") << "cinnamon" << Setting("'false::false'") << false;
        QTest::newRow("cinnamon primary") << "cinnamon" << Setting("'true::false'") << true;
        QTest::newRow("cinnamon unknown layout") << "cinnamon" << Setting("'odd'") << true;
        QTest::newRow("mate off") << "mate" << Setting("false") << false;
        QTest::newRow("mate on") << "mate" << Setting("true") << true;
        QTest::newRow("gnome disabled") << "gnome" << Setting("disabled") << false;
        QTest::newRow("gnome enabled") << "gnome" << Setting("enabled") << true;
    }

    void settingsThatMeanHidden()
    {
        QFETCH(QString, host);
        QFETCH(Setting, setting);
        QFETCH(bool, shows);
        QCOMPARE(hostNamed(host)->showsIcons(setting), shows);
        // The two settings an adapter offers must agree with its own showsIcons(): writing
        // hiddenSetting() has to count as hidden and shownSetting() as shown.
        QVERIFY(!hostNamed(host)->showsIcons(hostNamed(host)->hiddenSetting()));
        QVERIFY(hostNamed(host)->showsIcons(hostNamed(host)->shownSetting()));
    }

    void gnomeReadsTheExtensionList()
    {
        FakeHostTools tools;
        tools.set("enabled", "other@example.org");
        GnomeIconHost host;
        QCOMPARE(host.read(20).value(), Setting("disabled"));
        // Only a whole line names the extension.
        tools.set("enabled", "xding@rastersoft.com.bak");
        // The extension's name is contained in this line, so a plain substring search would
        // wrongly report it as enabled.
        QCOMPARE(host.read(20).value(), Setting("disabled"));
    }

    void failingToolsAreErrors_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<bool>("hang");
        QTest::addColumn<QString>("says");
        // Four hosts with four rows each: reading and writing, each once with a tool that fails at
        // once and once with one that hangs.
        for (const char* host : {"xfce", "cinnamon", "mate", "gnome"}) {
            QTest::addRow("%s read fails", host)
                << host << QByteArray("read") << false << "fake failure of a read";
            QTest::addRow("%s write fails", host)
                << host << QByteArray("write") << false << "fake failure of a write";
            // The 0.5 in the expected message is the timeout that the test passes for hanging
            // tools; change both together.
            QTest::addRow("%s read hangs", host)
                << host << QByteArray("read") << true << "did not answer within 0.5 s";
            QTest::addRow("%s write hangs", host)
                << host << QByteArray("write") << true << "did not answer within 0.5 s";
        }
    }

    void failingToolsAreErrors()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, kind);
        QFETCH(bool, hang);
        QFETCH(QString, says);
        FakeHostTools tools;
        // All four hosts are seeded with icons shown, whichever one the row tests. Without a
        // value, a read could fail for a reason other than the one the fake was told to produce.
        tools.set("org.nemo.desktop.desktop-layout", "'true::false'");
        tools.set("org.mate.background.show-desktop-icons", "true");
        tools.set("xfce4-desktop_desktop-icons_style", "2");
        tools.set("enabled", "ding@rastersoft.com");
        hang ? tools.hanging(kind) : tools.failing(kind);
        auto adapter = hostNamed(host);
        QElapsedTimer clock;
        clock.start();
        // Short only where the tool hangs: a loaded machine may take a while to start one.
        const double timeout = hang ? 0.5 : 20;
        // The kind in the row decides both which operation the fake spoils and which one is called
        // here, so the error comes from the spoiled one.
        const QString error = kind == "read"
                                  ? adapter->read(timeout).error()
                                  : adapter->write(adapter->hiddenSetting(), timeout).error();
        QVERIFY2(error.contains(says), qPrintable(error));
        // The 10 s limit is far above the 0.5 s timeout, which leaves room for a slow machine, and
        // far below the 60 s sleep, so waiting for the tool to finish would be noticed.
        if (hang)
            QVERIFY2(clock.elapsed() < 10000, "a hanging tool is given up on"); // it sleeps 60 s
    }

    void missingToolIsAnError()
    {
        // A program that cannot be started must come back as an error naming it, not as empty
        // output.
        const Result<QString> run = HostProgram::output("tessaly-no-such-tool", {"--version"}, 1);
        QVERIFY(!run.ok());
        QCOMPARE(run.error(), "tessaly-no-such-tool is not installed");
    }

    void lxqtKeepsTheRestOfItsSettings()
    {
        QTemporaryDir config;
        // The adapter gets a temporary directory as its configuration home, so the test works on a
        // file of its own.
        LxqtIconHost host(config.path());
        QDir().mkpath(config.path() + "/pcmanfm-qt/lxqt");
        {
            // The inner block matters: QSettings writes its pending changes when it is destroyed,
            // so the file is on disk before the adapter first reads it.
            QSettings file(host.settingsPath(), QSettings::IniFormat);
            file.setValue("Desktop/Wallpaper", "/usr/share/wallpapers/a.png");
            file.setValue("Behavior/SingleClick", false);
        }
        QCOMPARE(host.read(20).value(), Setting()); // never set: icons shown
        QVERIFY(host.showsIcons(Setting()));
        QVERIFY(host.write(host.hiddenSetting(), 5).ok());
        QCOMPARE(host.read(20).value(), Setting("true"));
        QVERIFY(!host.showsIcons(host.read(20).value()));
        // No desktop of PCManFM-Qt runs on this bus: the file is all there is to change.
        QVERIFY(host.reload(5).ok());
        // Writing the unset Setting removes the key instead of storing false, which the check on
        // "Desktop/HideItems" below confirms.
        QVERIFY(host.write(Setting(), 5).ok());
        QSettings file(host.settingsPath(), QSettings::IniFormat);
        QVERIFY(!file.contains("Desktop/HideItems"));
        // One key shares the group with HideItems and the other lies in a different group; both
        // must come through a write and a removal unchanged.
        QCOMPARE(file.value("Desktop/Wallpaper").toString(), "/usr/share/wallpapers/a.png");
        QCOMPARE(file.value("Behavior/SingleClick").toBool(), false);
    }

    // An empty reasonSays marks a row whose host must be able to switch; any other text must occur
    // in the reason given for "none".
    void detection_data()
    {
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<QStringList>("tools");
        QTest::addColumn<bool>("extension");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("reasonSays");
        const QStringList all = {"gsettings", "xfconf-query", "gnome-extensions", "pcmanfm-qt"};
        QTest::newRow("gnome") << "GNOME" << all << true << "gnome"
                               << "";
        QTest::newRow("ubuntu gnome") << "ubuntu:GNOME" << all << true << "gnome"
                                      << "";
        // The desktop is recognised and its tool is there, but without the extension there is
        // nothing to switch, so detection still ends at "none".
        QTest::newRow("gnome without the extension") << "GNOME" << all << false << "none"
                                                     << "not installed";
        // The opposite case: the extension is present, but the tool to switch it is missing, and
        // the reason has to name that tool.
        QTest::newRow("gnome without its tool")
            << "GNOME" << QStringList{"gsettings"} << true << "none"
            << "gnome-extensions";
        QTest::newRow("cinnamon") << "X-Cinnamon" << all << false << "cinnamon"
                                  << "";
        QTest::newRow("mate") << "MATE" << all << false << "mate"
                              << "";
        QTest::newRow("mate without gsettings") << "MATE" << QStringList() << false << "none"
                                                << "gsettings";
        QTest::newRow("xfce") << "XFCE" << all << false << "xfce"
                              << "";
        // Desktop names are matched without regard to case.
        QTest::newRow("xfce lower case") << "xfce" << all << false << "xfce"
                                         << "";
        QTest::newRow("xfce without xfconf")
            << "XFCE" << QStringList{"gsettings"} << false << "none"
            << "xfconf-query";
        QTest::newRow("lxqt") << "LXQt" << all << false << "lxqt"
                              << "";
        // Every tool and the extension are available, which shows that the desktop's name decides
        // and that installed tools alone select nothing.
        QTest::newRow("kde") << "KDE" << all << true << "none"
                             << "KDE Plasma";
        // The second name would match GNOME, and with all tools and the extension present it would
        // even look usable, so Budgie has to be ruled out before GNOME is considered.
        QTest::newRow("budgie is not gnome") << "Budgie:GNOME" << all << true << "none"
                                             << "Budgie";
        // An unknown name is passed over and the search goes on with the next one in the list.
        QTest::newRow("unknown name then a known one") << "Foo:XFCE" << all << false << "xfce"
                                                       << "";
        QTest::newRow("bare window manager") << "" << all << true << "none"
                                             << "no icons";
        // Splitting at the colons leaves nothing but empty names, which must be treated like an
        // empty variable.
        QTest::newRow("separators only") << ":::" << all << true << "none"
                                         << "no icons";
    }

    void detection()
    {
        QFETCH(QString, currentDesktop);
        QFETCH(QStringList, tools);
        QFETCH(bool, extension);
        QFETCH(QString, id);
        QFETCH(QString, reasonSays);
        DesktopIconHosts::Environment environment;
        environment.currentDesktop = currentDesktop;
        // The lookup goes to the row's list instead of the machine's installed programs, so the
        // result does not depend on where the test runs.
        environment.hasTool = [tools](const QString& tool) { return tools.contains(tool); };
        environment.gnomeIconsExtension = extension;
        environment.configHome = "/nonexistent";
        const auto host = DesktopIconHosts::detect(environment);
        QCOMPARE(host->id(), id);
        QCOMPARE(host->canSwitch(), reasonSays.isEmpty());
        // For rows that can switch, reasonSays is empty and this holds trivially, since every
        // string contains the empty one.
        QVERIFY2(host->unavailableReason().contains(reasonSays),
                 qPrintable(host->unavailableReason()));
        if (!host->canSwitch()) {
            QVERIFY(!host->unavailableReason().contains('\n')); // one line
            // Icons count as off where no supported host draws them; a desktop that only lacks
            // its switching tool still draws them.
            const bool drawn =
                host->unavailableReason().contains(QLatin1String(", which is not installed"));
            // Reading works even on a host that cannot switch and yields a value that showsIcons()
            // can judge.
            QCOMPARE(host->showsIcons(host->read(1).value()), drawn);
            // A host that cannot switch refuses a write with an error instead of ignoring it
            // silently.
            QVERIFY(!host->write(Setting("x"), 1).ok());
        }
    }
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestDesktopIconHosts)
#include "tst_desktopiconhosts.moc"
