// Opening at login: the autostart entry written, read back, switched off by a desktop's Hidden
// key, and a program path that needs quoting.
#include "LoginItem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestLoginItem final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void execValue_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("value"); // as written in the file
        QTest::newRow("plain") << "/usr/bin/tessaly" << "/usr/bin/tessaly";
        QTest::newRow("space") << "/opt/my apps/tessaly" << "\"/opt/my apps/tessaly\"";
        QTest::newRow("dollar and quote")
            << "/home/a$b/x\"y/tessaly" << "\"/home/a\\\\$b/x\\\\\"y/tessaly\"";
        QTest::newRow("percent") << "/srv/100%/tessaly" << "/srv/100%%/tessaly";
        QTest::newRow("backslash") << "/tmp/a\\b/tessaly" << "\"/tmp/a\\\\\\\\b/tessaly\"";
    }

    void execValue()
    {
        QFETCH(QString, program);
        QFETCH(QString, value);
        QCOMPARE(LoginItem::execValue(program), value);
    }

    void onOffAndHidden()
    {
        QTemporaryDir config;
        LoginItem item(config.path(), "/opt/my apps/tessaly");
        QVERIFY(!item.isEnabled());
        QVERIFY(item.setEnabled(true).ok());
        QVERIFY(item.isEnabled());
        QFile file(item.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        file.close();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nExec=\"/opt/my apps/tessaly\"\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        // The same icon as the menu entry, by the name the icon is installed under.
        QFile menuEntry(QStringLiteral(TESSALY_SOURCE_DIR "/data/io.tessaly.Tessaly.desktop"));
        QVERIFY(menuEntry.open(QIODevice::ReadOnly));
        const QByteArray menuText = menuEntry.readAll();
        QVERIFY(menuText.contains("\nIcon=io.tessaly.Tessaly\n"));
        QVERIFY(QFile::exists(TESSALY_SOURCE_DIR "/data/icons/io.tessaly.Tessaly.svg"));
        QVERIFY(text.contains("\nIcon=io.tessaly.Tessaly\n"));

        // A desktop's settings switch it off by adding Hidden=true.
        QVERIFY(file.open(QIODevice::Append));
        file.write("Hidden = true\n");
        file.close();
        QVERIFY(!item.isEnabled());
        QVERIFY(item.setEnabled(false).ok());
        QVERIFY(!QFile::exists(item.path()));
        QVERIFY(item.setEnabled(false).ok()); // already off
    }

    void aFolderThatCannotBeMadeIsReported()
    {
        QTemporaryDir config;
        QFile blocker(config.path() + "/autostart"); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LoginItem item(config.path(), "/usr/bin/tessaly");
        const Result<void> result = item.setEnabled(true);
        QVERIFY(!result.ok());
        QVERIFY(result.error().contains("autostart"));
        QVERIFY(!item.isEnabled());
    }
};

QTEST_GUILESS_MAIN(TestLoginItem)
#include "tst_loginitem.moc"
