// The default player launcher: which desktop-file ids it accepts from the desktop's answer,
// and the launch of the default audio player found that way.
#include "PlayerLauncher.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Creates missing parent folders first, because opening a file for writing does not. A failed open
// or a short write returns false, so the caller's QVERIFY stops the test there. setPermissions
// replaces the whole mode, which is why reading and writing are listed again beside execution.
bool writeFile(const QString& path, const QByteArray& data, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return false;
    f.close();
    return !executable || f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A file that cannot be opened reads as empty, so a poll may call this before the file exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestPlayerLauncher final : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;
    QString m_entry;

private Q_SLOTS:
    void initTestCase()
    {
        // Applications come from this folder only.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(u"data"_qs)));
        // This folder is not created: with the variable set, the standard fallback of
        // /usr/local/share and /usr/share stays out of the search.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_root.filePath(u"system"_qs)));
        m_entry = m_root.filePath(u"data/applications/player.desktop"_qs);
        QVERIFY(writeFile(m_entry, "[Desktop Entry]\nType=Application\nName=Player\nExec=true\n"));
        QVERIFY(writeFile(m_root.filePath(u"data/applications/vendor/nested.desktop"_qs),
                          "[Desktop Entry]\nType=Application\nName=Nested\nExec=true\n"));
        // The file really exists one level above applications, as nested.desktop does one level
        // below, so a refusal in their rows cannot be due to a missing file.
        QVERIFY(writeFile(m_root.filePath(u"data/evil.desktop"_qs),
                          "[Desktop Entry]\nType=Application\nName=Evil\nExec=true\n"));
        // A folder with the right suffix: existing under the expected name must not be enough.
        QVERIFY(QDir().mkpath(m_root.filePath(u"data/applications/folder.desktop"_qs)));
    }

    void desktopFile_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("found");
        QTest::newRow("an installed entry") << "player.desktop" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not a desktop file") << "player" << false;
        QTest::newRow("suffix alone") << ".desktop" << false;
        QTest::newRow("not installed") << "missing.desktop" << false;
        QTest::newRow("a path out of the folder") << "../evil.desktop" << false;
        QTest::newRow("an absolute path") << "/etc/passwd.desktop" << false;
        QTest::newRow("a sub-folder") << "vendor/nested.desktop" << false;
        QTest::newRow("a folder") << "folder.desktop" << false;
        QTest::newRow("surrounded by blanks") << " player.desktop\n" << false;
    }
    void desktopFile()
    {
        QFETCH(QString, id);
        QFETCH(bool, found);
        QCOMPARE(PlayerLauncher::desktopFile(id), found ? m_entry : QString());
    }

    // With no player running, the desktop's default audio application is asked for and
    // launched: the answer is trimmed of blanks before it is looked up.
    void launchesTheDefaultAudioPlayer()
    {
        const QString bin = m_root.filePath(u"bin"_qs);
        // Both fake commands use shell built-ins only, since PATH holds nothing but this folder.
        // Arguments other than this query end with code 3 and no answer.
        QVERIFY(writeFile(bin + u"/xdg-mime"_qs,
                          "#!/bin/sh\n"
                          "[ \"$*\" = 'query default audio/mpeg' ] || exit 3\n"
                          "printf '  player.desktop \\n\\n'\n",
                          true));
        // $0 is the script's own path, so the arguments land in bin/gio.args, one to a line.
        QVERIFY(
            writeFile(bin + u"/gio"_qs, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n", true));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin));
        PlayerLauncher::open(QDBusConnection(QString()), std::nullopt);
        qputenv("PATH", path);
        // gio is a process of its own and may write after open has returned, hence the polling.
        QTRY_COMPARE_WITH_TIMEOUT(readFile(bin + u"/gio.args"_qs),
                                  "launch\n" + QFile::encodeName(m_entry) + "\n", 10000);
    }
};

QTEST_GUILESS_MAIN(TestPlayerLauncher)
#include "tst_playerlauncher.moc"
