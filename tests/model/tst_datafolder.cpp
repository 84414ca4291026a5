/*
 * Checks which folder DataFolder::compute() chooses from its test flag, an explicit home path and
 * a data home, and what it creates or moves on the way. The slots share one temporary root and
 * keep apart by using different folder names below it. XDG_CONFIG_HOME is pointed into that root
 * before the first test runs. Each test calls compute() and then looks at the disk: which folders
 * exist, their permission bits, and the marker read back through UserDefaults.
 */
#include "DataFolder.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
// Returns 0 when stat() fails, so a missing folder cannot pass for one with mode 0700. The mask
// drops the file type bits: a folder's 040700 becomes 0700.
unsigned posixMode(const QString& path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}
} // namespace

class TestDataFolder final : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", (m_root.path() + "/config").toUtf8());
    }

    void testModeUsesAFreshPrivateFolder()
    {
        // An explicit home is passed along with the test flag to show that the flag wins: nothing
        // may appear at "ignored".
        const QString a = DataFolder::compute(true, m_root.path() + "/ignored", m_root.path());
        const QString b = DataFolder::compute(true, {}, m_root.path());
        QVERIFY(a != b);
        QVERIFY(QFileInfo(a).fileName().startsWith("TessalyTests-home-"));
        QCOMPARE(posixMode(a), 0700u);
        QVERIFY(!QFileInfo::exists(m_root.path() + "/ignored"));
        // The test does not check where these folders lie, so it removes them itself instead of
        // leaving them to m_root.
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
    }

    void tessalyHomeIsTakenLiterally()
    {
        const QString fresh = m_root.path() + "/new/nested";
        QCOMPARE(DataFolder::compute(false, fresh, m_root.path() + "/data"), fresh);
        QCOMPARE(posixMode(fresh), 0700u);
        QVERIFY(!QFileInfo::exists(m_root.path() + "/data/tessaly"));

        const QString existing = m_root.path() + "/mine";
        QDir().mkpath(existing);
        QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
        DataFolder::compute(false, existing, m_root.path() + "/data");
        // 0705 is a mode that creating a private folder would not give, so finding it again shows
        // that an existing folder keeps its permissions.
        QCOMPARE(posixMode(existing), 0705u);

        // No tilde expansion: "~/x" is a folder named "~" in the current folder, not one in
        // the home folder.
        const QString home = m_root.path() + "/home";
        const QString work = m_root.path() + "/work";
        QVERIFY(QDir().mkpath(home) && QDir().mkpath(work));
        const QByteArray oldHome = qgetenv("HOME");
        const QString oldCurrent = QDir::currentPath();
        qputenv("HOME", QFile::encodeName(home));
        QVERIFY(QDir::setCurrent(work));
        const QString tilde = DataFolder::compute(false, QStringLiteral("~/x"), {});
        // The current folder and HOME go back before any check of the result, because a failing
        // QCOMPARE leaves the slot at once and later tests would run with the wrong ones.
        QVERIFY(QDir::setCurrent(oldCurrent));
        qputenv("HOME", oldHome);
        QCOMPARE(tilde, QStringLiteral("~/x"));
        // The returned path is relative and the current folder has changed back, so the folder has
        // to be looked up through work.
        QVERIFY(QFileInfo(work + "/~/x").isDir());
        QCOMPARE(posixMode(work + "/~/x"), 0700u);
        QVERIFY(!QFileInfo::exists(home + "/x"));
    }

    void legacyFolderAndMarkerMoveOver()
    {
        const QString dataHome = m_root.path() + "/share";
        QDir().mkpath(dataHome + "/moravon");
        QFile f(dataHome + "/moravon/layout.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{}");
        f.close();
        {
            QDir().mkpath(QFileInfo(UserDefaults::legacyPath()).path());
            // QSettings writes its values out when destroyed, so the inner scope puts the marker
            // on disk before compute() looks for it.
            QSettings legacy(UserDefaults::legacyPath(), QSettings::IniFormat);
            legacy.setValue("MVDesktopIconsHiddenByUs", true);
        }
        const QString folder = DataFolder::compute(false, {}, dataHome);
        QCOMPARE(folder, dataHome + "/tessaly");
        QVERIFY(QFileInfo::exists(folder + "/layout.json"));
        QVERIFY(!QFileInfo::exists(dataHome + "/moravon"));
        QCOMPARE(posixMode(folder), 0700u);
        QCOMPARE(UserDefaults::open()->value("MVDesktopIconsHiddenByUs").toBool(), true);

        // Both exist: nothing moves, and our own marker is never overwritten.
        QDir().mkpath(dataHome + "/moravon");
        // False differs from the true set in the legacy file above, so a second copy of the old
        // marker would show.
        UserDefaults::open()->setValue("MVDesktopIconsHiddenByUs", false);
        DataFolder::compute(false, {}, dataHome);
        QVERIFY(QFileInfo::exists(dataHome + "/moravon"));
        QCOMPARE(UserDefaults::open()->value("MVDesktopIconsHiddenByUs").toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
