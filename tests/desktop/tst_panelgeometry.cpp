/*
 * Table-driven checks of the PanelGeometry functions that snap, clamp and resize frames and find
 * the screen under a point. Rectangles are x, y, width, height with y growing upwards, so a
 * frame's y is its bottom edge and y plus height its top. The functions get their screens as plain
 * values from the two helpers below, so no window or real display takes part. The _data functions
 * fill the tables and the slots of the same name run them row by row.
 */
#include "PanelGeometry.h"

#include <QTest>

using namespace PanelGeometry;

Q_DECLARE_METATYPE(CodableRect)
Q_DECLARE_METATYPE(WidgetKind)

namespace {
ScreenArrangement oneScreen()
{
    // A top bar of 30 points: the visible frame ends below it.
    return {{{QStringLiteral("A"), {0, 0, 1920, 1080}, {0, 0, 1920, 1050}}}, 0};
}
// B stands to the right of A, from x 1920 to 3200, and has no bar. Its different height lets a
// result show which screen was used. A stays the main one.
ScreenArrangement twoScreens()
{
    ScreenArrangement s = oneScreen();
    s.screens.append({QStringLiteral("B"), {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}});
    return s;
}
} // namespace

class TestPanelGeometry final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snapMovingFrame_data()
    {
        QTest::addColumn<bool>("snap");
        QTest::addColumn<double>("grid");
        QTest::addColumn<bool>("magnets");
        QTest::addColumn<QList<CodableRect>>("others");
        QTest::addColumn<CodableRect>("dragged");
        QTest::addColumn<QPointF>("origin");

        const QList<CodableRect> none;
        const QList<CodableRect> rightEdgeAt115{{15, 700, 100, 100}};
        // 109 / 20 is 5.45 and 409 / 20 is 20.45, so both round down, to 5 and 20 steps.
        QTest::newRow("grid 20, 109 goes down") << true << 20.0 << false << none
                                                << CodableRect{109, 409, 100, 100} << QPointF(100, 400);
        QTest::newRow("grid 20, 111 goes up") << true << 20.0 << false << none
                                              << CodableRect{111, 411, 100, 100} << QPointF(120, 420);
        // 110 / 20 is 5.5 and 430 / 20 is 21.5; the halves go up to 6 and 22 steps.
        QTest::newRow("grid 20, 110 halves away from zero")
            << true << 20.0 << false << none << CodableRect{110, 430, 100, 100} << QPointF(120, 440);
        // The other widget's right edge, 15 + 100 = 115, is 6 from the dragged left edge and takes
        // x, where the grid alone would give 100. Nothing is within 8 on y, so the grid still
        // rounds 409 to 400.
        QTest::newRow("magnet beats grid on its axis")
            << true << 20.0 << true << rightEdgeAt115 << CodableRect{109, 409, 100, 100}
            << QPointF(115, 400);
        QTest::newRow("grid 1 is whole points only")
            << true << 1.0 << false << none << CodableRect{109.6, 409.2, 100, 100}
            << QPointF(109, 409);
        // Whole points come from rounding down, not from cutting the fraction: -3.5 gives -4, and
        // 409.9 gives 409.
        QTest::newRow("snapping off is whole points")
            << false << 20.0 << false << none << CodableRect{-3.5, 409.9, 100, 100}
            << QPointF(-4, 409);
        QTest::newRow("gap of 10 beside a widget")
            << true << 10.0 << true << QList<CodableRect>{{100, 600, 200, 100}}
            << CodableRect{305, 203, 100, 100} << QPointF(310, 200);
        // The gap line is at 300 + 25 = 325, 7 away from 318.
        QTest::newRow("gap is the grid when larger")
            << true << 25.0 << true << QList<CodableRect>{{100, 600, 200, 100}}
            << CodableRect{318, 203, 100, 100} << QPointF(325, 200);
        // The dragged right edge is 397 + 200 = 597, 3 short of the other's left edge at 600, so x
        // moves by 3. The gap line at 590 is 7 away and loses.
        QTest::newRow("right edge to a left edge")
            << false << 10.0 << true << QList<CodableRect>{{600, 600, 200, 100}}
            << CodableRect{397, 205, 200, 100} << QPointF(400, 205);
        // The right edge is at 570, 20 from the nearest line at 590, well beyond the reach of 8.
        QTest::newRow("far widgets do not pull")
            << false << 10.0 << true << QList<CodableRect>{{600, 600, 200, 100}}
            << CodableRect{370, 205, 200, 100} << QPointF(370, 205);
        // The right edge goes from 1900 to 1920 - 16 = 1904, and the top from 1028 to 1050 - 16 =
        // 1034. The top is measured from the visible frame, not from the full screen height of
        // 1080.
        QTest::newRow("inset of 16 from the usable area")
            << false << 10.0 << true << none << CodableRect{1700, 900, 200, 128}
            << QPointF(1704, 906);
        // The frame's middle, 855 + 100 = 955, is pulled to the screen's middle at 960.
        QTest::newRow("centre line")
            << false << 10.0 << true << none << CodableRect{855, 300, 200, 100}
            << QPointF(860, 300);
    }
    void snapMovingFrame()
    {
        QFETCH(bool, snap);
        QFETCH(double, grid);
        QFETCH(bool, magnets);
        QFETCH(QList<CodableRect>, others);
        QFETCH(CodableRect, dragged);
        QFETCH(QPointF, origin);
        const CodableRect out =
            PanelGeometry::snapMovingFrame(dragged, {snap, grid, magnets}, others, oneScreen());
        QCOMPARE(QPointF(out.x, out.y), origin);
        // Snapping a move may shift the frame but must not change its size.
        QCOMPARE(out.w, dragged.w);
        QCOMPARE(out.h, dragged.h);
    }

    // The reach is 8 points, inclusive. The order of the candidates matters only for ties, where
    // the later one wins.
    void nearestCandidate_data()
    {
        QTest::addColumn<QList<double>>("candidates");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected"); // NaN: none
        const double none = qQNaN();
        QTest::newRow("exactly 8 away snaps") << QList<double>{108} << 100.0 << 108.0;
        QTest::newRow("8.01 away does not") << QList<double>{108.01} << 100.0 << none;
        QTest::newRow("closest wins") << QList<double>{95, 103, 120} << 100.0 << 103.0;
        QTest::newRow("tie goes to the later") << QList<double>{96, 104} << 100.0 << 104.0;
        QTest::newRow("empty list") << QList<double>{} << 100.0 << none;
    }
    void nearestCandidate()
    {
        QFETCH(QList<double>, candidates);
        QFETCH(double, value);
        QFETCH(double, expected);
        const auto c = PanelGeometry::nearestCandidate(candidates, value);
        // NaN compares unequal even to itself, so the marker for "no candidate" has to be tested
        // with qIsNaN.
        if (qIsNaN(expected))
            QVERIFY(!c);
        else
            QCOMPARE(c.value(), expected);
    }

    void magnetCandidatesUseTheScreenUnderTheFrame()
    {
        // The frame at x 2000 lies on B. The widget spans 10 to 40 and the grid of 5 is raised to
        // the smallest gap, 10, giving 50 and 0. B then adds its insets, 1920 + 16 and 3200 - 16,
        // and its middle, 2560. The order is part of the check, since it settles ties.
        const auto m = magnetCandidates({{10, 20, 30, 40}}, 5, twoScreens(), {2000, 100, 50, 50});
        QCOMPARE(m.x, (QList<double>{10, 40, 50, 0, 1936, 3184, 2560}));
        QCOMPARE(m.y, (QList<double>{20, 60, 70, 10, 16, 1008, 512}));
        // Off every screen: the main screen's lines.
        const auto off = magnetCandidates({}, 10, twoScreens(), {-900, -900, 50, 50});
        QCOMPARE(off.x, (QList<double>{16, 1904, 960}));
        // Without widgets or screens there is nothing to snap to, and the lookup must cope with
        // the empty list.
        QVERIFY(magnetCandidates({}, 10, {}, {0, 0, 5, 5}).x.isEmpty());
    }

    void visibleFrameAt_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<CodableRect>("expected");
        QTest::newRow("first screen") << QPointF(10, 10) << CodableRect{0, 0, 1920, 1050};
        QTest::newRow("second screen") << QPointF(2000, 10) << CodableRect{1920, 0, 1280, 1024};
        QTest::newRow("nowhere: the main one") << QPointF(-50, 10) << CodableRect{0, 0, 1920, 1050};
    }
    void visibleFrameAt()
    {
        QFETCH(QPointF, point);
        QFETCH(CodableRect, expected);
        QCOMPARE(PanelGeometry::visibleFrameAt(point, twoScreens()), expected);
        // With no screens at all there is no main one to fall back on, and the answer is an empty
        // rectangle.
        QCOMPARE(PanelGeometry::visibleFrameAt(point, {}), CodableRect{});
    }

    void clampOrigin_data()
    {
        QTest::addColumn<CodableRect>("r");
        QTest::addColumn<CodableRect>("v");
        QTest::addColumn<QPointF>("expected");
        const CodableRect v{0, 0, 1000, 800};
        QTest::newRow("inside stays") << CodableRect{10, 20, 100, 100} << v << QPointF(10, 20);
        QTest::newRow("past the left and bottom") << CodableRect{-10, -20, 100, 100} << v << QPointF(0, 0);
        QTest::newRow("past the right and top") << CodableRect{950, 790, 100, 100} << v << QPointF(900, 700);
        // 1000 - 1200 = -200 and 800 - 900 = -100: the right and top limits win over the left and
        // bottom ones when both cannot hold, so the top of an oversized frame stays in view.
        QTest::newRow("too large ends at right and top")
            << CodableRect{-50, -50, 1200, 900} << v << QPointF(-200, -100);
        QTest::newRow("no visible frame: untouched") << CodableRect{-50, -50, 10, 10}
                                                     << CodableRect{} << QPointF(-50, -50);
    }
    void clampOrigin()
    {
        QFETCH(CodableRect, r);
        QFETCH(CodableRect, v);
        QFETCH(QPointF, expected);
        QCOMPARE(PanelGeometry::clampOrigin(r, v), expected);
    }

    // The top-left corner stays put while the bottom-right one is dragged. As y grows upwards, a
    // negative y delta makes the frame taller, and y and height change together so that their sum
    // stays 700.
    void resizeFrame_data()
    {
        QTest::addColumn<WidgetKind>("kind");
        QTest::addColumn<CodableRect>("start");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<bool>("magnets");
        QTest::addColumn<CodableRect>("expected");
        const CodableRect start{100, 500, 300, 200}; // top at 700
        // The width 300 + 52 = 352 becomes 350. The bottom 500 - 47 = 453 becomes 450, which
        // leaves 250 up to the top at 700.
        QTest::newRow("grows, top-left fixed, on the grid")
            << WidgetKind::notes << start << QPointF(52, -47) << false
            << CodableRect{100, 450, 350, 250};
        // The drag would leave 10 by 10. The minimum height of 40 is measured down from the fixed
        // top, so y is 700 - 40 = 660.
        QTest::newRow("label stops at 80 by 40")
            << WidgetKind::label << start << QPointF(-290, 190) << false
            << CodableRect{100, 660, 80, 40};
        QTest::newRow("zone stops at 160 by 40")
            << WidgetKind::zone << start << QPointF(-290, 190) << false
            << CodableRect{100, 660, 160, 40};
        QTest::newRow("clock stops at 120 by 90")
            << WidgetKind::clock << start << QPointF(-290, 190) << false
            << CodableRect{100, 610, 120, 90};
        QTest::newRow("others stop at 150 by 110")
            << WidgetKind::weather << start << QPointF(-290, 190) << false
            << CodableRect{100, 590, 150, 110};
        QTest::newRow("stops at the right edge of the visible frame")
            << WidgetKind::notes << start << QPointF(5000, 0) << false
            << CodableRect{100, 500, 1820, 200};
        QTest::newRow("stops at the bottom of the visible frame")
            << WidgetKind::notes << start << QPointF(0, -5000) << false
            << CodableRect{100, 0, 300, 700};
        // Only 1920 - 1850 = 70 points are left to the right, less than the minimum width of 150:
        // the visible frame's edge wins over the minimum.
        QTest::newRow("at the edge smaller than the minimum")
            << WidgetKind::notes << CodableRect{1850, 500, 60, 200} << QPointF(0, 0) << false
            << CodableRect{1850, 500, 70, 200};
        // The right edge would be at 100 + 300 + 1500 = 1900; the inset line at 1904 is 4 away, so
        // the width is 1804.
        QTest::newRow("right edge to the screen inset")
            << WidgetKind::notes << start << QPointF(1500, 0) << true
            << CodableRect{100, 500, 1804, 200};
    }
    void resizeFrame()
    {
        QFETCH(WidgetKind, kind);
        QFETCH(CodableRect, start);
        QFETCH(QPointF, delta);
        QFETCH(bool, magnets);
        QFETCH(CodableRect, expected);
        const CodableRect out = PanelGeometry::resizeFrame(
            start, delta.x(), delta.y(), kind, {true, 10, magnets}, {}, oneScreen());
        QCOMPARE(out, expected);
    }
};

QTEST_GUILESS_MAIN(TestPanelGeometry)
#include "tst_panelgeometry.moc"
