/*
 * Checks the list of widget presets against the configuration schema and against the applications
 * installed on the machine. The installed applications are faked: before the tests run, the XDG
 * data paths are pointed at a temporary folder holding six desktop entries, and the launcher and
 * links presets are expected to be built from those. The other tests read fixed tables: number,
 * order and uniqueness of the presets, and a title and symbol for each kind.
 */
#include "Catalogue.h"
#include "ConfigSchema.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestCatalogue final : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;

    // Writes a minimal desktop entry. The tests identify applications by file name, so all of them
    // can share the same contents.
    void installApp(const QString& name)
    {
        QDir().mkpath(m_data.path() + "/applications");
        QFile f(m_data.path() + "/applications/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nName=x\nExec=true\n");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Only our fake applications folder is searched.
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        // A folder that doesn't exist hides the system's own applications, which would otherwise
        // make the results depend on the machine.
        qputenv("XDG_DATA_DIRS", (m_data.path() + "/none").toUtf8());
        installApp("org.gnome.Evolution.desktop");
        // A second text editor, installed so that the launcher test can show that only one per
        // role is chosen.
        installApp("org.kde.kate.desktop");
        installApp("org.gnome.TextEditor.desktop");
        installApp("org.gnome.Calendar.desktop");
        installApp("vlc.desktop");
        installApp("nm-connection-editor.desktop");
    }

    void presetsInOrder()
    {
        const auto& presets = Catalogue::presets();
        QCOMPARE(presets.size(), 36);
        QCOMPARE(presets.first().id, QStringLiteral("zone.desktop"));
        QCOMPARE(presets.at(6).id, QStringLiteral("launcher"));
        QCOMPARE(presets.at(25).id, QStringLiteral("stats.rings"));
        QCOMPARE(presets.last().id, QStringLiteral("shortcuts"));
        // A set drops duplicates, so its size equals the number of presets only if no id occurs
        // twice.
        QSet<QString> ids;
        for (const WidgetPreset& p : presets)
            ids.insert(p.id);
        QCOMPARE(ids.size(), 36);
        QCOMPARE(Catalogue::preset("zone.unsorted")->config.value("title"), ConfigValue("Other Files"));
        QVERIFY(!Catalogue::preset("nope"));
        const auto script = Catalogue::preset("script");
        // The built-in script comes with its own command approved. The count below makes sure that
        // no other preset carries an approval.
        QCOMPARE(script->config.value("approvedCommand"), script->config.value("command"));
        QCOMPARE(script->config.value("command"), ConfigValue("uptime | sed 's/.*up/up/'"));
        int approved = 0;
        for (const WidgetPreset& p : presets)
            approved += p.config.contains("approvedCommand") ? 1 : 0;
        QCOMPARE(approved, 1);
    }

    void everyConfigKeyBelongsToItsKind()
    {
        for (const WidgetPreset& p : Catalogue::presets()) {
            for (auto it = p.config.cbegin(); it != p.config.cend(); ++it) {
                // The key is looked up for the preset's own kind, so a key that belongs to another
                // kind fails here. The preset and key are put in the message, as the loop alone
                // wouldn't show which one it was.
                const auto key = ConfigSchema::find(p.kind, it.key());
                QVERIFY2(key, qPrintable(p.id + ": " + it.key()));
                // Relies on the check above having returned when the key was missing, since it
                // dereferences the result.
                QVERIFY2(key->type == it.value().type(), qPrintable(p.id + ": " + it.key()));
            }
        }
    }

    void kindTitlesAndSymbols()
    {
        QCOMPARE(Catalogue::kindTitle(WidgetKind::launcher), QStringLiteral("App Zone"));
        QCOMPARE(Catalogue::kindSymbol(WidgetKind::gpu), QStringLiteral("cpu"));
        QCOMPARE(Catalogue::kindTitle(WidgetKind::zone), QStringLiteral("File Zone"));
        // Goes through all the kinds, so a newly added one fails until it has both a title and a
        // symbol.
        for (WidgetKind k : allWidgetKinds()) {
            QVERIFY(!Catalogue::kindTitle(k).isEmpty());
            QVERIFY(!Catalogue::kindSymbol(k).isEmpty());
        }
        QCOMPARE(presetCategoryTitle(PresetCategory::custom), QStringLiteral("Build Your Own"));
    }

    void launcherListsInstalledAppsInOrder()
    {
        // No web browser and no calendar-less gap: four of the five roles are installed.
        const QString apps = m_data.path() + "/applications/";
        // The order is that of the roles, not of installation or name. org.kde.kate is absent
        // because org.gnome.TextEditor fills the same role.
        QCOMPARE(Catalogue::defaultApplications(),
                 (QStringList{apps + "org.gnome.Evolution.desktop",
                              apps + "org.gnome.TextEditor.desktop",
                              apps + "org.gnome.Calendar.desktop", apps + "vlc.desktop"}));
        // The preset has to pick up the same four applications.
        QCOMPARE(Catalogue::preset("launcher")->config.value("apps").toList()->size(), 4);
    }

    void linksOpenNetworkSettingsWhereOffered()
    {
        const QStringList links = *Catalogue::preset("links")->config.value("links").toList();
        QCOMPARE(links.size(), 3);
        QCOMPARE(links[0], QStringLiteral("GitHub|https://github.com"));
        QCOMPARE(links[1], QStringLiteral("Mail|mailto:"));
        // Each link is a title and an address joined by "|"; this one leads to the desktop entry
        // of the fake connection editor.
        QCOMPARE(links[2], "Wi-Fi Settings|file://" + m_data.path() +
                               "/applications/nm-connection-editor.desktop");
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
