// Which desktop entries start when activated: those in the application folders, and elsewhere
// only the user's own executable ones. Real files, modes and owners in a temporary folder, with
// the base directory variables pointed at it.
#include "filemanager/LaunchTrust.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Lets the verdict be a column type in the test data.
Q_DECLARE_METATYPE(LaunchTrust::Verdict)

namespace {
constexpr uid_t otherUser = 65534;

// Writes a minimal entry, making missing parent folders, and returns false at the first step that
// fails. The explicit chmod sets the exact mode whatever the umask; it comes after the chown,
// which only root gets through.
bool writeEntry(const QString& path, mode_t mode, bool foreign = false)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("[Desktop Entry]\nExec=true\n") < 0)
        return false;
    f.close();
    const QByteArray name = QFile::encodeName(path);
    if (foreign && ::chown(name.constData(), otherUser, otherUser) != 0)
        return false;
    return ::chmod(name.constData(), mode) == 0;
}
} // namespace

// initTestCase builds one tree of entries and links that the later tests only read. The verdict
// table names files relative to that tree, and rows needing a foreign owner are skipped unless the
// test runs as root.
class TestLaunchTrust final : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    bool m_canChown = ::geteuid() == 0;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Relative names now resolve inside the tree, which the second check in verdicts relies
        // on.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        qputenv("XDG_DATA_HOME", path("home").toUtf8());
        // The list mixes a folder that is not created, an ordinary one, a relative one to be
        // ignored and one that is a symbolic link.
        qputenv("XDG_DATA_DIRS",
                (path("other") + ':' + path("system") + ":relative:" + path("linked")).toUtf8());

        // As root this entry belongs to another user, so it shows that the folder outweighs both
        // owner and mode.
        QVERIFY(writeEntry(path("system/applications/settings.desktop"), 0644, m_canChown));
        QVERIFY(writeEntry(path("system/applications/sub/nested.desktop"), 0644));
        QVERIFY(writeEntry(path("home/applications/mine.desktop"), 0600));
        QVERIFY(writeEntry(path("real/applications/through-link.desktop"), 0644));
        QVERIFY(QFile::link(path("real"), path("linked")));
        // This file does exist below the working folder, so only the rule against relative data
        // folders keeps it from counting.
        QVERIFY(writeEntry(path("relative/applications/relative.desktop"), 0644));
        QVERIFY(writeEntry(path("system/applications-extra/sibling.desktop"), 0644));

        QVERIFY(writeEntry(path("downloads/plain.desktop"), 0644));
        QVERIFY(writeEntry(path("downloads/marked.desktop"), 0755));
        QVERIFY(writeEntry(path("downloads/owner-only.desktop"), 0700));
        // Mode 0655 gives the owner read and write, and group and others read and execute: a check
        // for just any execute bit would wrongly accept it.
        QVERIFY(writeEntry(path("downloads/others-execute.desktop"), 0655));
        if (m_canChown) {
            QVERIFY(writeEntry(path("downloads/foreign.desktop"), 0755, true));
            QVERIFY(writeEntry(path("downloads/foreign-plain.desktop"), 0644, true));
        }
        QVERIFY(QDir().mkpath(path("downloads/folder.desktop")));
        QVERIFY(QFile::link(path("system/applications/settings.desktop"),
                            path("downloads/to-system.desktop")));
        QVERIFY(QFile::link(path("downloads/plain.desktop"),
                            path("home/applications/to-downloads.desktop")));
        QVERIFY(QFile::link(path("downloads/marked.desktop"), path("downloads/to-marked.desktop")));
    }

    void folders()
    {
        // The user's folder comes first, then the others in the order of the variable. The folder
        // that does not exist stays in the list, and the link is listed under its own name.
        QCOMPARE(LaunchTrust::applicationFolders(),
                 (QStringList{path("home/applications"), path("other/applications"),
                              path("system/applications"), path("linked/applications")}));
        const QByteArray home = qgetenv("XDG_DATA_HOME");
        const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
        qunsetenv("XDG_DATA_HOME");
        // An empty list of folders counts like an unset one and brings back the two standard
        // system folders.
        qputenv("XDG_DATA_DIRS", "");
        QCOMPARE(LaunchTrust::applicationFolders(),
                 (QStringList{QDir::homePath() + "/.local/share/applications",
                              "/usr/local/share/applications", "/usr/share/applications"}));
        qputenv("XDG_DATA_HOME", "not/absolute");
        QCOMPARE(LaunchTrust::applicationFolders().first(),
                 QDir::homePath() + "/.local/share/applications");
        // The verdict rows need the tree's folders again, so both variables are put back.
        qputenv("XDG_DATA_HOME", home);
        qputenv("XDG_DATA_DIRS", dirs);
    }

    void verdicts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<LaunchTrust::Verdict>("verdict");
        QTest::addColumn<bool>("needsChown");
        using V = LaunchTrust::Verdict;

        QTest::newRow("system folder, another user's, not executable")
            << "system/applications/settings.desktop" << V::applicationFolder << false;
        QTest::newRow("below a system folder") << "system/applications/sub/nested.desktop"
                                               << V::applicationFolder << false;
        QTest::newRow("user's folder") << "home/applications/mine.desktop" << V::applicationFolder
                                       << false;
        // The data folder is listed as linked while the file is named through real, so the two
        // match only once links are resolved.
        QTest::newRow("folder reached through a link")
            << "real/applications/through-link.desktop" << V::applicationFolder << false;
        // Here the link lies outside and its target inside an application folder; the next row has
        // it the other way round. Either place is enough.
        QTest::newRow("link into a system folder")
            << "downloads/to-system.desktop" << V::applicationFolder << false;
        QTest::newRow("link placed in the user's folder")
            << "home/applications/to-downloads.desktop" << V::applicationFolder << false;

        QTest::newRow("download") << "downloads/plain.desktop" << V::notExecutable << false;
        QTest::newRow("download marked executable")
            << "downloads/marked.desktop" << V::ownExecutable << false;
        QTest::newRow("executable by its owner only")
            << "downloads/owner-only.desktop" << V::ownExecutable << false;
        QTest::newRow("executable by others, not by its owner")
            << "downloads/others-execute.desktop" << V::notExecutable << false;
        // The mode and owner that count are those of the target, marked.desktop with 0755.
        QTest::newRow("link to an executable") << "downloads/to-marked.desktop"
                                               << V::ownExecutable << false;
        QTest::newRow("another user's executable")
            << "downloads/foreign.desktop" << V::notOwned << true;
        // Ownership is judged before the execute bit: this file fails both tests and the verdict
        // names the owner.
        QTest::newRow("another user's, not executable")
            << "downloads/foreign-plain.desktop" << V::notOwned << true;
        // The text begins with an application folder, but the two steps up lead to
        // downloads/plain.desktop, so comparing the unresolved path would give the wrong answer.
        QTest::newRow("climbing out of a folder")
            << "system/applications/../../downloads/plain.desktop" << V::notExecutable << false;
        // A bare prefix comparison would match applications-extra against applications; the match
        // has to end at a folder border.
        QTest::newRow("folder whose name only begins alike")
            << "system/applications-extra/sibling.desktop" << V::notExecutable << false;
        QTest::newRow("relative data folder ignored")
            << "relative/applications/relative.desktop" << V::notExecutable << false;
        QTest::newRow("missing") << "downloads/gone.desktop" << V::missing << false;
        // A folder gets the verdict of a missing file, even with a name ending in .desktop.
        QTest::newRow("a folder") << "downloads/folder.desktop" << V::missing << false;
    }
    void verdicts()
    {
        QFETCH(QString, name);
        QFETCH(LaunchTrust::Verdict, verdict);
        QFETCH(bool, needsChown);
        if (needsChown && !m_canChown)
            QSKIP("giving a file to another user needs root");
        const LaunchTrust::Verdict found = LaunchTrust::verdictOf(path(name));
        QCOMPARE(found, verdict);
        // The same verdict through a relative path from the working folder.
        QCOMPARE(LaunchTrust::verdictOf(name), verdict);
        // Just two verdicts start an entry. The checks below tie launches and reason to them: an
        // empty reason goes with an entry that starts, and a refusal has to carry a text.
        const bool starts = verdict == LaunchTrust::Verdict::applicationFolder ||
                            verdict == LaunchTrust::Verdict::ownExecutable;
        QCOMPARE(LaunchTrust::launches(found), starts);
        QCOMPARE(LaunchTrust::reason(found).isEmpty(), starts);
    }
};

QTEST_GUILESS_MAIN(TestLaunchTrust)
#include "tst_launchtrust.moc"
