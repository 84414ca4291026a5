// Erasing what Tessaly keeps: a folder it chose goes whole; in a folder the user named, only
// Tessaly's own entries go; the user's shortcut scripts and linked folders stay.
#include "DataEraser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Creates an empty file along with the folders above it; the names alone matter to these tests.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
} // namespace

class TestDataEraser final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFolderOfOurOwnGoesWhole()
    {
        QTemporaryDir root;
        const QString data = root.filePath("tessaly");
        touch(data + "/layout.json");
        touch(data + "/Backups/layout-2026-12-01.json");
        touch(data + "/anything");
        // With false the folder counts as the program's own, so even a file with an unknown name
        // goes.
        DataEraser::eraseDataFolder(data, false);
        QVERIFY(!QFileInfo::exists(data));
    }

    void aFolderTheUserNamedKeepsTheirs()
    {
        QTemporaryDir root;
        const QString data = root.filePath("mine");
        const QString elsewhere = root.filePath("elsewhere");
        touch(elsewhere + "/precious.txt");
        touch(data + "/layout.json");
        touch(data + "/layout.broken-1700000000.json");
        touch(data + "/tessaly.lock");
        touch(data + "/Backups/layout-2026-12-01.json");
        touch(data + "/notes-of-my-own.txt");
        // The link bears a name that the eraser removes, and it points to a folder with a file in
        // it, so following it would delete that file.
        QVERIFY(QFile::link(elsewhere, data + "/WebProfile")); // a link: removed, not followed
        DataEraser::eraseDataFolder(data, true);
        // Hidden entries are listed too, so that a leftover starting with a dot would also fail
        // the comparison.
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"notes-of-my-own.txt"});
        QVERIFY(QFileInfo::exists(elsewhere + "/precious.txt"));

        // Nothing of the user's: the folder goes too.
        const QString empty = root.filePath("only-ours");
        touch(empty + "/layout.json");
        // The same call with true as above, but here nothing remains afterwards, so the folder
        // itself is removed.
        DataEraser::eraseDataFolder(empty, true);
        QVERIFY(!QFileInfo::exists(empty));
    }

    // The folder of the settings file is removed only once it is empty, so both cases are run in
    // turn.
    void theSettingsFileGoesButShortcutScriptsStay()
    {
        QTemporaryDir root;
        const QString conf = root.filePath("tessaly/tessaly.conf");
        touch(conf);
        touch(root.filePath("tessaly/shortcuts/backup-photos"));
        DataEraser::eraseSettingsFile(conf);
        QVERIFY(!QFileInfo::exists(conf));
        QVERIFY(QFileInfo::exists(root.filePath("tessaly/shortcuts/backup-photos")));
        // With the scripts out of the way, the settings file is created again, and erasing it must
        // now take its folder along.
        QDir(root.filePath("tessaly/shortcuts")).removeRecursively();
        touch(conf);
        DataEraser::eraseSettingsFile(conf);
        QVERIFY(!QFileInfo::exists(root.filePath("tessaly")));
    }
};

QTEST_GUILESS_MAIN(TestDataEraser)
#include "tst_dataeraser.moc"
