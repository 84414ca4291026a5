/*
 * Checks which Qt platform is chosen from the user's own setting, and whether that choice calls
 * for a notice. A table pairs each setting with the expected platform and flag, and choice() runs
 * once per row of it. A separate test checks the wording of the notice.
 */
#include "QtPlatformChoice.h"

#include <QTest>

using Choice = QtPlatformChoice::Choice;
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestQtPlatformChoice final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("user");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<bool>("notice");
        const std::optional<QByteArray> unset;
        QTest::newRow("unset") << unset << QByteArray("xcb") << false;
        // A variable that is set but empty counts as unset: xcb, and no notice.
        QTest::newRow("empty") << std::optional<QByteArray>("") << QByteArray("xcb") << false;
        QTest::newRow("xcb") << std::optional<QByteArray>("xcb") << QByteArray("xcb") << false;
        QTest::newRow("xcb on a named display")
            << std::optional<QByteArray>("xcb:display=:3") << QByteArray("xcb:display=:3")
            << false;
        QTest::newRow("wayland") << std::optional<QByteArray>("wayland") << QByteArray("xcb")
                                 << true;
        QTest::newRow("wayland-egl")
            << std::optional<QByteArray>("wayland-egl") << QByteArray("xcb") << true;
        // The first entry decides: a list led by wayland becomes plain xcb with a notice, while
        // "xcb;wayland" below is kept whole.
        QTest::newRow("wayland first, xcb as fallback")
            << std::optional<QByteArray>("wayland;xcb") << QByteArray("xcb") << true;
        QTest::newRow("xcb first, wayland as fallback")
            << std::optional<QByteArray>("xcb;wayland") << QByteArray("xcb;wayland") << false;
        QTest::newRow("offscreen, as tests run")
            << std::optional<QByteArray>("offscreen") << QByteArray("offscreen") << false;
    }
    void choice()
    {
        QFETCH(std::optional<QByteArray>, user);
        QFETCH(QByteArray, platform);
        QFETCH(bool, notice);
        QCOMPARE(QtPlatformChoice::choose(user), (Choice{platform, notice}));
    }

    void theNoticeNamesWhatTheUserAskedFor()
    {
        const QString notice = QtPlatformChoice::overrideNotice("wayland;xcb");
        QVERIFY(notice.startsWith(QStringLiteral("tessaly: QT_QPA_PLATFORM=wayland;xcb ")));
        // The space that ends the prefix makes sure the value is quoted in full, fallback
        // included.
        QVERIFY(notice.contains(QStringLiteral("XWayland")));
        QVERIFY(notice.endsWith(u'\n'));
        // Together with endsWith above, a single line break means the notice is exactly one line.
        QCOMPARE(notice.count(u'\n'), 1);
    }
};

QTEST_MAIN(TestQtPlatformChoice)
#include "tst_qtplatformchoice.moc"
