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
        const QString a = DataFolder::compute(true, m_root.path() + "/ignored", m_root.path());
        const QString b = DataFolder::compute(true, {}, m_root.path());
        QVERIFY(a != b);
        QVERIFY(QFileInfo(a).fileName().startsWith("TessalyTests-home-"));
        QCOMPARE(posixMode(a), 0700u);
        QVERIFY(!QFileInfo::exists(m_root.path() + "/ignored"));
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
        QCOMPARE(posixMode(existing), 0705u);

        const QString tilde = QStringLiteral("~/x");
        // No tilde expansion: a relative folder named "~" would be used.
        QCOMPARE(DataFolder::compute(false, m_root.path() + "/" + tilde, {}), m_root.path() + "/~/x");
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
        UserDefaults::open()->setValue("MVDesktopIconsHiddenByUs", false);
        DataFolder::compute(false, {}, dataHome);
        QVERIFY(QFileInfo::exists(dataHome + "/moravon"));
        QCOMPARE(UserDefaults::open()->value("MVDesktopIconsHiddenByUs").toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
