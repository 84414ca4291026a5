// The stall watchdog's bookkeeping: the longest stalls, the count over one frame, the report.
#include "StallWatch.h"

#include <QTest>

using Stall = StallWatch::Stall;

class TestStallWatch final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void figures()
    {
        StallWatch::Figures f;
        for (const Stall& s : {Stall{1, 0.5}, Stall{40, 2}, Stall{20, 18}, Stall{3, 3},
                               Stall{17, 16.5}, Stall{2, 1}, Stall{5, 4}})
            StallWatch::add(f, s);
        QCOMPARE(f.pings, 7);
        QCOMPARE(f.longestWallMs, 40.0);
        QCOMPARE(f.longestCpuMs, 18.0);
        QCOMPARE(f.overFrameWall, 3);
        QCOMPARE(f.overFrameCpu, 2);
        // The five longest by CPU time, longest first.
        QCOMPARE(f.worst, (QList<Stall>{{20, 18}, {17, 16.5}, {5, 4}, {3, 3}, {40, 2}}));
        QCOMPARE(StallWatch::report(f),
                 QStringLiteral("pings 7\nlongest_wall_ms 40.00\nlongest_cpu_ms 18.00\n"
                                "over_16ms_wall 3\nover_16ms_cpu 2\nworst_cpu_ms 18.00/20.00 "
                                "16.50/17.00 4.00/5.00 3.00/3.00 2.00/40.00\n"));
    }
};

QTEST_GUILESS_MAIN(TestStallWatch)
#include "tst_stallwatch.moc"
