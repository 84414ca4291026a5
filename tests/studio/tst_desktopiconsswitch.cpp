// The switch that lets zones replace the desktop's icons, in General and Welcome: usable where a
// desktop-icon host can switch them, and off limits with its one-line reason where none can.
#include "AppStore.h"
#include "Studio.h"
#include "StudioWindow.h"
#include "iconhost/DesktopIconHosts.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// Runs eight rows, two sections times four desktops, through host detection and then through
// Studio. The reason that DesktopIconHosts gives for an environment is handed to Studio by a hook,
// and the controls are checked against it: an empty reason means the switch works, any other text
// means it is off limits. Detection and display are thus tested as one chain, with no real desktop
// involved.
class TestDesktopIconsSwitch final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switchFollowsTheHost_data()
    {
        QTest::addColumn<StudioSection>("section");
        QTest::addColumn<QString>("desktop"); // XDG_CURRENT_DESKTOP
        QTest::addColumn<bool>("tools");      // whether the desktops' tools are installed
        for (const auto& [name, section] :
             {std::pair{"general", StudioSection::general}, {"welcome", StudioSection::welcome}}) {
            QTest::addRow("%s, bare window manager", name) << section << "" << true;
            QTest::addRow("%s, KDE Plasma", name) << section << "KDE" << true;
            QTest::addRow("%s, XFCE", name) << section << "XFCE" << true;
            QTest::addRow("%s, MATE without its tool", name) << section << "MATE" << false;
        }
    }

    void switchFollowsTheHost()
    {
        QFETCH(StudioSection, section);
        QFETCH(QString, desktop);
        QFETCH(bool, tools);
        DesktopIconHosts::Environment environment;
        environment.currentDesktop = desktop;
        // The tool's name is ignored, so a row has either every tool or none.
        environment.hasTool = [tools](const QString&) { return tools; };
        const QString reason = DesktopIconHosts::detect(environment)->unavailableReason();
        QCOMPARE(reason.isEmpty(), desktop == "XFCE");

        QTemporaryDir dir;
        AppStore store(dir.path());
        store.load();
        // The setting is on before Studio opens, so an unchecked box below can only come from the
        // reason.
        store.setZonesReplaceIcons(true);
        StudioHooks hooks;
        hooks.desktopIconsUnavailable = [reason] { return reason; };
        Studio studio(store, hooks);
        studio.open(section);
        QWidget* view = studio.window()->sectionView();
        auto* zones = view->findChild<QCheckBox*>("zonesReplaceIcons");
        QVERIFY(zones);
        QCOMPARE(zones->isEnabled(), reason.isEmpty());
        // Off limits, it is drawn as what is true: the icons are not replaced.
        QCOMPARE(zones->isChecked(), reason.isEmpty());
        // Off and on again makes the section redraw from the store; an off-limits box has to stay
        // unchecked through it.
        store.setZonesReplaceIcons(false);
        store.setZonesReplaceIcons(true);
        QCOMPARE(zones->isChecked(), reason.isEmpty());
        auto* note = view->findChild<QLabel*>("desktopIconsUnavailable");
        QCOMPARE(note != nullptr, !reason.isEmpty());
        if (note) {
            QCOMPARE(note->text(), reason);
            QCOMPARE(zones->toolTip(), reason);
        }
        // Restoring needs both a host that can switch and the setting on, so on XFCE it goes
        // enabled, disabled, enabled.
        if (section == StudioSection::general) {
            auto* restore = view->findChild<QCheckBox*>("restoreIconsOnQuit");
            QVERIFY(restore);
            QCOMPARE(restore->isEnabled(), reason.isEmpty());
            store.setZonesReplaceIcons(false);
            QVERIFY(!restore->isEnabled());
            store.setZonesReplaceIcons(true);
            QCOMPARE(restore->isEnabled(), reason.isEmpty());
        }
        // Comes last because the click changes the setting: it is on here, so one click turns it
        // off.
        if (reason.isEmpty()) {
            zones->click();
            QVERIFY(!store.zonesReplaceIcons());
        }
    }
};

QTEST_MAIN(TestDesktopIconsSwitch)
#include "tst_desktopiconsswitch.moc"
