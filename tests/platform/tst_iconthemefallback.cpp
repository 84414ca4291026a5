// The icon theme's stand-ins: Adwaita, then hicolor, when the platform names no theme, and as
// the fallback for icons a named theme lacks.
#include "IconThemeFallback.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestIconThemeFallback final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void themeFor_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("theme");
        const QStringList both{"Adwaita", "hicolor"};
        QTest::newRow("none named") << "" << both << "Adwaita";
        QTest::newRow("only the base named") << "hicolor" << both << "Adwaita";
        QTest::newRow("none named, no Adwaita") << "" << QStringList{"hicolor"} << "hicolor";
        QTest::newRow("a theme named") << "Papirus" << both << "Papirus";
        QTest::newRow("nothing installed") << "" << QStringList{} << "";
    }

    void themeFor()
    {
        QFETCH(QString, platform);
        QFETCH(QStringList, installed);
        QFETCH(QString, theme);
        QTemporaryDir icons;
        for (const QString& name : installed) {
            QVERIFY(QDir(icons.path()).mkpath(name));
            QFile index(icons.filePath(name + QStringLiteral("/index.theme")));
            QVERIFY(index.open(QIODevice::WriteOnly));
        }
        // A folder without an index is not a theme.
        QVERIFY(QDir(icons.path()).mkpath(QStringLiteral("Adwaita-half")));
        QCOMPARE(IconThemeFallback::themeFor(platform, {QStringLiteral("/nonexistent"),
                                                        icons.path()}),
                 theme);
    }

    // On this machine (adwaita-icon-theme is a run dependency): a document icon is found with no
    // theme named and with a named theme that lacks it.
    void documentIconsOnThisMachine_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::newRow("none named") << "";
        QTest::newRow("a theme without the icon") << "Lacking";
    }

    void documentIconsOnThisMachine()
    {
        QFETCH(QString, platform);
        if (QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                   QStringLiteral("icons/Adwaita/index.theme"))
                .isEmpty())
            QSKIP("adwaita-icon-theme is not installed");
        QTemporaryDir icons;
        QVERIFY(QDir(icons.path()).mkpath(QStringLiteral("Lacking")));
        QFile index(icons.filePath(QStringLiteral("Lacking/index.theme")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Lacking\nDirectories=\n");
        index.close();
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << icons.path());
        QIcon::setThemeName(platform);
        QIcon::setFallbackThemeName(QString());
        // Qt keeps a theme once it has looked in it: only the theme named here is looked at
        // before the fallback is set.
        if (platform.isEmpty())
            QVERIFY(QIcon::fromTheme(QStringLiteral("x-office-document")).isNull());
        IconThemeFallback::apply();
        QCOMPARE(QIcon::themeName(), platform.isEmpty() ? QStringLiteral("Adwaita") : platform);
        QVERIFY(!QIcon::fromTheme(QStringLiteral("x-office-document")).isNull());
        QVERIFY(!QIcon::fromTheme(QStringLiteral("folder")).isNull());
    }
};

QTEST_MAIN(TestIconThemeFallback)
#include "tst_iconthemefallback.moc"
