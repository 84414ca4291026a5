// Where Studio opens: its size and minimum on large, small and scaled screens, centred with
// its frame inside the available area.
#include "StudioPlacement.h"

#include <QTest>

Q_DECLARE_METATYPE(StudioPlacement::Geometry)

class TestStudioPlacement final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void compute_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QSize>("minimum");
        const QMargins none;
        // A title bar of 24 and borders of 1: the frame adds 2 x 26.
        const QMargins titled(1, 24, 1, 1);
        QTest::newRow("full HD") << QRect(0, 0, 1920, 1080) << none << QRect(460, 210, 1000, 660)
                                 << QSize(820, 520);
        QTest::newRow("full HD, framed")
            << QRect(0, 0, 1920, 1080) << titled << QRect(460, 221, 1000, 660) << QSize(820, 520);
        // A panel of 32 at the top: centred in what is left.
        QTest::newRow("below a panel")
            << QRect(0, 32, 1366, 736) << titled << QRect(183, 81, 1000, 660) << QSize(820, 520);
        // 1366 x 768 at scale 1.5: 910 x 512 logical, room for 908 x 487 inside the frame.
        QTest::newRow("1366 x 768 at 1.5")
            << QRect(0, 0, 910, 512) << titled << QRect(1, 24, 908, 487) << QSize(820, 487);
        // 1920 x 1080 at scale 2: 960 x 540 logical.
        QTest::newRow("1920 x 1080 at 2")
            << QRect(0, 0, 960, 540) << titled << QRect(1, 24, 958, 515) << QSize(820, 515);
        QTest::newRow("1920 x 1080 at 2, frame not known yet")
            << QRect(0, 0, 960, 540) << none << QRect(0, 0, 960, 540) << QSize(820, 520);
        QTest::newRow("narrower than the minimum")
            << QRect(0, 0, 640, 900) << none << QRect(0, 120, 640, 660) << QSize(640, 520);
        // A second screen to the left of the first: negative coordinates.
        QTest::newRow("left of the primary") << QRect(-1280, 0, 1280, 1024) << none
                                             << QRect(-1140, 182, 1000, 660) << QSize(820, 520);
        QTest::newRow("odd room rounds down")
            << QRect(0, 0, 1001, 661) << none << QRect(0, 0, 1000, 660) << QSize(820, 520);
        QTest::newRow("nothing left")
            << QRect(0, 0, 2, 25) << titled << QRect(1, 24, 1, 1) << QSize(1, 1);
    }
    void compute()
    {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QRect, window);
        QFETCH(QSize, minimum);
        const StudioPlacement::Geometry placed =
            StudioPlacement::compute(available, frame, QSize(1000, 660), QSize(820, 520));
        QCOMPARE(placed.window, window);
        QCOMPARE(placed.minimum, minimum);
        // The whole frame is inside the available area whenever it can be.
        if (available.width() > frame.left() + frame.right() &&
            available.height() > frame.top() + frame.bottom())
            QVERIFY(available.contains(placed.window.marginsAdded(frame)));
    }
};

QTEST_GUILESS_MAIN(TestStudioPlacement)
#include "tst_studioplacement.moc"
