// Finding out, before Qt is asked to open it, whether there is a display to open.
#include "DisplayProbe.h"

#include <QTest>

class TestDisplayProbe final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void displayFor_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain xcb") << QByteArray("xcb") << QByteArray(":0") << QByteArray(":0");
        QTest::newRow("no display") << QByteArray("xcb") << QByteArray() << QByteArray();
        // The platform string's own display option beats the environment: :7 is expected although
        // :0 is set.
        QTest::newRow("option wins") << QByteArray("xcb:display=:7") << QByteArray(":0")
                                     << QByteArray(":7");
        // The option is found after a comma too, and its value keeps host, display and screen
        // number whole.
        QTest::newRow("among options")
            << QByteArray("xcb:nograb,display=host:3.1") << QByteArray() << QByteArray("host:3.1");
        // Options without a display must not hide the environment's value.
        QTest::newRow("other options only") << QByteArray("xcb:nograb") << QByteArray(":2")
                                            << QByteArray(":2");
    }

    void displayFor()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, environment);
        QFETCH(QByteArray, expected);
        QCOMPARE(DisplayProbe::displayFor(platform, environment), expected);
    }

    void noServerNoConnection()
    {
        // An empty name is what displayFor yields when neither source names a display, so it has
        // to count as no connection.
        QVERIFY(!DisplayProbe::canConnect(QByteArray()));
        QVERIFY(!DisplayProbe::canConnect(":4711")); // nothing listens there
        QVERIFY(!DisplayProbe::canConnect("not a display"));
    }
};

// The guiless main creates a QCoreApplication, so this test itself needs no display to run.
QTEST_GUILESS_MAIN(TestDisplayProbe)
#include "tst_displayprobe.moc"
