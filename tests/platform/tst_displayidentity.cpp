/*
 * Checks that displayKey gives a stable, upper-case UUID for a maker, model and serial, and that
 * screenSignature turns a list of screens into one comparable string. The signature rows use short
 * made-up keys, so the two functions are tested apart. Each part reads key@x,y,widthxheight, and
 * the sorted parts are joined with a bar.
 */
#include "DisplayIdentity.h"

#include <QTest>
#include <QUuid>

using namespace DisplayIdentity;

class TestDisplayIdentity final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keys()
    {
        const QString key = displayKey(QStringLiteral("DEL"), QStringLiteral("U2720Q"),
                                       QStringLiteral("ABC123"));
        QVERIFY(!QUuid(key).isNull()); // UUID form
        QCOMPARE(key, key.toUpper());
        // The same display on every connection; another serial is another display.
        QCOMPARE(displayKey(QStringLiteral("DEL"), QStringLiteral("U2720Q"), QStringLiteral("ABC123")), key);
        QVERIFY(displayKey(QStringLiteral("DEL"), QStringLiteral("U2720Q"), QStringLiteral("ABC124")) != key);
        // Run together, both sets of fields spell DELU2720QABC123, so the key has to keep the
        // borders between fields.
        QVERIFY(displayKey(QStringLiteral("DELU"), QStringLiteral("2720Q"), QStringLiteral("ABC123")) != key);
        // With nothing to identify the display the key is this plain word, not a UUID; the
        // anonymous rows below use it.
        QCOMPARE(displayKey({}, {}, {}), QStringLiteral("display"));
    }

    void signature_data()
    {
        QTest::addColumn<QList<ScreenInfo>>("screens");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one display")
            << QList<ScreenInfo>{{QStringLiteral("K1"), {0, 0, 1512, 982}, {}}}
            << QStringLiteral("K1@0,0,1512x982");
        // Rounding down would turn -1919.9 into -1920; cutting the fraction gives -1919, and -0.5
        // becomes 0 without a sign.
        QTest::newRow("truncated toward zero")
            << QList<ScreenInfo>{{QStringLiteral("K1"), {-0.5, -1919.9, 1512.7, 982.2}, {}}}
            << QStringLiteral("K1@0,-1919,1512x982");
        QTest::newRow("sorted by plain character order")
            << QList<ScreenInfo>{{QStringLiteral("b"), {0, 0, 10, 10}, {}},
                                 {QStringLiteral("B"), {10, 0, 10, 10}, {}},
                                 {QStringLiteral("display"), {20, 0, 10, 10}, {}}}
            << QStringLiteral("B@10,0,10x10|b@0,0,10x10|display@20,0,10x10");
        // Equal keys leave the order to the geometry, so listing the same two screens the other
        // way round cannot change the signature.
        QTest::newRow("two anonymous displays")
            << QList<ScreenInfo>{{QStringLiteral("display"), {1920, 0, 1280, 1024}, {}},
                                 {QStringLiteral("display"), {0, 0, 1920, 1080}, {}}}
            << QStringLiteral("display@0,0,1920x1080|display@1920,0,1280x1024");
        QTest::newRow("none") << QList<ScreenInfo>{} << QString();
    }
    void signature()
    {
        QFETCH(QList<ScreenInfo>, screens);
        QFETCH(QString, expected);
        QCOMPARE(screenSignature(screens), expected);
    }
};

QTEST_GUILESS_MAIN(TestDisplayIdentity)
#include "tst_displayidentity.moc"
