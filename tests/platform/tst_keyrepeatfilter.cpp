// Telling physical key presses from auto-repeat, in both ways the X server reports a held key.
#include "KeyRepeatFilter.h"

#include <QTest>

class TestKeyRepeatFilter final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyPhysicalPressesCount_data()
    {
        // Events as "p" (press) or "r" (release) of one key with its time stamp, e.g. "p100".
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("presses");
        QTest::newRow("one tap") << QStringList{"p100", "r180"} << 1;
        QTest::newRow("held: release/press pairs share a time")
            << QStringList{"p100", "r760", "p760", "r800", "p800", "r840", "p840", "r900"} << 1;
        QTest::newRow("held, detectable auto-repeat: presses alone")
            << QStringList{"p100", "p760", "p800", "p840", "r900"} << 1;
        QTest::newRow("two quick taps") << QStringList{"p100", "r150", "p151", "r200"} << 2;
        QTest::newRow("held twice")
            << QStringList{"p100", "r660", "p660", "r700", "p900", "r950", "p950", "r990"} << 2;
    }
    void onlyPhysicalPressesCount()
    {
        QFETCH(QStringList, events);
        QFETCH(int, presses);
        KeyRepeatFilter filter;
        int counted = 0;
        for (const QString& e : events) {
            const quint32 time = e.mid(1).toUInt();
            if (e.startsWith(u'p'))
                counted += filter.press(26, time) ? 1 : 0;
            else
                filter.release(26, time);
        }
        QCOMPARE(counted, presses);
    }

    void keysAreTrackedApart()
    {
        KeyRepeatFilter filter;
        QVERIFY(filter.press(26, 100));
        QVERIFY(filter.press(28, 120)); // another key while the first is held
        filter.release(26, 200);
        QVERIFY(!filter.press(28, 240)); // the second one repeating
        filter.clear();
        QVERIFY(filter.press(28, 300)); // the grabs were given up: a fresh start
    }
};

QTEST_GUILESS_MAIN(TestKeyRepeatFilter)
#include "tst_keyrepeatfilter.moc"
