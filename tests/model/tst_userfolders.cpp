/*
 * Checks folder lookup and the two-way handling of "~" against a temporary home folder.
 * initTestCase runs before the other tests and redirects the environment there, so the expected
 * paths all derive from m_home and not from the account running the tests.
 */
#include "UserFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestUserFolders final : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // A localized home: the desktop's own folder names, from user-dirs.dirs.
        qputenv("HOME", m_home.path().toUtf8());
        // Set as well as HOME, because an inherited value would take precedence over the .config
        // folder below HOME.
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toUtf8());
        QDir().mkpath(m_home.path() + "/.config");
        QFile dirs(m_home.path() + "/.config/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // Pictures is left out on purpose, so that localizedFolders also covers the fallback to
        // the English name.
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                   "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n");
    }

    void localizedFolders()
    {
        QCOMPARE(UserFolders::desktop(), m_home.path() + "/Schreibtisch");
        QCOMPARE(UserFolders::downloads(), m_home.path() + QString::fromUtf8("/Téléchargements"));
        QCOMPARE(UserFolders::pictures(), m_home.path() + "/Pictures");
    }

    void tilde_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("home") << "~" << m_home.path();
        // The trailing slash is dropped along with the expansion.
        QTest::newRow("inside") << "~/Desktop/" << m_home.path() + "/Desktop";
        QTest::newRow("other user is literal") << "~bob/x" << "~bob/x";
        // "." vanishes and "b/.." cancels out, which leaves /a/c.
        QTest::newRow("absolute cleaned") << "/a/./b/../c" << "/a/c";
        // An empty path stays empty and does not become the home folder.
        QTest::newRow("empty") << "" << "";
    }
    void tilde()
    {
        QFETCH(QString, path);
        QFETCH(QString, expanded);
        QCOMPARE(UserFolders::expandTilde(path), expanded);
    }

    void abbreviate()
    {
        QCOMPARE(UserFolders::abbreviateHome(m_home.path() + "/Pictures"), QStringLiteral("~/Pictures"));
        QCOMPARE(UserFolders::abbreviateHome(m_home.path()), QStringLiteral("~"));
        // A sibling whose name merely starts like the home folder is not inside it.
        QCOMPARE(UserFolders::abbreviateHome(m_home.path() + "x/y"), m_home.path() + "x/y");
    }
};

QTEST_GUILESS_MAIN(TestUserFolders)
#include "tst_userfolders.moc"
