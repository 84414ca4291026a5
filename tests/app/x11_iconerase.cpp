// Erasing everything from Studio gives the desktop its icons back, exactly as they were, before
// the settings file that remembers them is deleted: the real composition root on a virtual
// display, XFCE's icon style kept by a fake xfconf-query.
#include "../platform/FakeHostTools.h"

#include "Application.h"
#include "Studio.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTest>

class X11IconErase final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eraseGivesTheIconsBack()
    {
        FakeHostTools tools;
        const QString style = "xfce4-desktop_desktop-icons_style";
        tools.set(style, "1");
        QTemporaryDir data;
        qputenv("TESSALY_HOME", (data.path() + "/tessaly").toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "XFCE");
        QVERIFY(QDir().mkpath(QDir::homePath() + "/Desktop"));

        Application tessaly;
        tessaly.launch(false);
        // The first run's zones take over once the window manager has settled.
        QTRY_COMPARE_WITH_TIMEOUT(tools.value(style), QByteArray("0"), 30000);
        QVERIFY(QFile::exists(UserDefaults::path()));

        tessaly.studio().hooks().erase();
        QCOMPARE(tools.value(style), QByteArray("1"));
        QVERIFY(!QFile::exists(UserDefaults::path()));
        const QStringList set = {
            "xfconf-query", "-c", "xfce4-desktop", "-p", "/desktop-icons/style",
            "-n",           "-t", "int",           "-s"};
        QCOMPARE(tools.writes(),
                 (QList<QStringList>{set + QStringList{"0"}, set + QStringList{"1"}}));
    }
};

QTEST_MAIN(X11IconErase)
#include "x11_iconerase.moc"
