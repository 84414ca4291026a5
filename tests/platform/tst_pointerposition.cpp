// Where the pointer is: over a layer panel, the panel's own pointer events know; Qt's position
// (XWayland's) is stale there.
#include "PointerPosition.h"

#include <QTest>

#include <optional>

class TestPointerPosition final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choose_data()
    {
        QTest::addColumn<std::optional<QPointF>>("overLayer");
        QTest::addColumn<QPoint>("qt");
        QTest::addColumn<QPoint>("expected");
        // XWayland last saw the pointer at 40,40 before it went over the panel.
        QTest::newRow("over a layer panel") << std::optional<QPointF>(QPointF(812.4, 300.6))
                                            << QPoint(40, 40) << QPoint(812, 301);
        QTest::newRow("over a panel on an output left of the first")
            << std::optional<QPointF>(QPointF(-300.2, 20)) << QPoint(40, 40) << QPoint(-300, 20);
        QTest::newRow("elsewhere: Qt's") << std::optional<QPointF>() << QPoint(40, 40)
                                         << QPoint(40, 40);
    }

    void choose()
    {
        QFETCH(std::optional<QPointF>, overLayer);
        QFETCH(QPoint, qt);
        QFETCH(QPoint, expected);
        QCOMPARE(PointerPosition::choose(overLayer, qt), expected);
    }
};

QTEST_GUILESS_MAIN(TestPointerPosition)
#include "tst_pointerposition.moc"
