/*
 * Plays sequences of presses into a ClickCounter and compares the number it returns for each press
 * with the expected one; a row's three lists run in parallel, one entry per press.
 */
#include "ClickCounter.h"

#include <QTest>

class TestClickCounter final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void counts_data()
    {
        QTest::addColumn<QList<quint32>>("times");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QList<int>>("counts");
        const QPointF p(100, 100);
        QTest::newRow("double") << QList<quint32>{1000, 1200} << QList<QPointF>{p, p}
                                << QList<int>{1, 2};
        QTest::newRow("triple") << QList<quint32>{1000, 1200, 1400} << QList<QPointF>{p, p, p}
                                << QList<int>{1, 2, 3};
        QTest::newRow("at the interval") << QList<quint32>{1000, 1400} << QList<QPointF>{p, p}
                                         << QList<int>{1, 2};
        // One past the 400 given to the counter, so the run ends and counting restarts at 1.
        QTest::newRow("too slow") << QList<quint32>{1000, 1401} << QList<QPointF>{p, p}
                                  << QList<int>{1, 1};
        // 6 to the right is more than the allowed 5.
        QTest::newRow("too far") << QList<quint32>{1000, 1100}
                                 << QList<QPointF>{p, p + QPointF(6, 0)} << QList<int>{1, 1};
        // Unsigned 32-bit subtraction gives 0x10 - 0xFFFFFF00 = 0x110, which is 272 and within
        // 400.
        QTest::newRow("across the clock's wrap") << QList<quint32>{0xFFFFFF00u, 0x00000010u}
                                                 << QList<QPointF>{p, p} << QList<int>{1, 2};
    }
    void counts()
    {
        QFETCH(QList<quint32>, times);
        QFETCH(QList<QPointF>, points);
        QFETCH(QList<int>, counts);
        ClickCounter counter(400, 5);
        QList<int> out;
        for (int i = 0; i < times.size(); ++i)
            out.append(counter.press(times[i], points[i]));
        QCOMPARE(out, counts);
    }
};

QTEST_GUILESS_MAIN(TestClickCounter)
#include "tst_clickcounter.moc"
