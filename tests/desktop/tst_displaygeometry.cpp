/*
 * Checks the pure geometry behind panel placement: when a frame counts as on screen, where it goes
 * when displays change, which display is its home, and where its mirrors stand. The functions take
 * frames and a ScreenArrangement as plain values and keep nothing between calls, so each test
 * needs no more than literal rectangles. Screens A and B stand side by side, and y counts upwards.
 * Most cases are table rows whose expected numbers can be worked out by hand.
 */
#include "DisplayGeometry.h"

#include <QTest>

using namespace DisplayGeometry;

// Lets QVariant carry the type, which the test table columns need.
Q_DECLARE_METATYPE(CodableRect)

namespace {
const ScreenInfo screenA{QStringLiteral("A"), {0, 0, 1920, 1080}, {0, 0, 1920, 1050}};
const ScreenInfo screenB{QStringLiteral("B"), {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};
// Screens made here share one name and differ just in x, which is how displays without an identity
// of their own are played.
ScreenInfo anonymous(double x)
{
    return {QStringLiteral("display"), {x, 0, 1000, 800}, {x, 0, 1000, 800}};
}
} // namespace

class TestDisplayGeometry final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clamp_data()
    {
        QTest::addColumn<CodableRect>("frame");
        QTest::addColumn<CodableRect>("expected");
        // The right edge has to end 20 before 1920: 1920 - 300 - 20 = 1600. The axes are handled
        // apart, so y stays 500.
        QTest::newRow("pulled in from the right") << CodableRect{3000, 500, 300, 200}
                                                  << CodableRect{1600, 500, 300, 200};
        // Below the bottom edge at 0, y becomes the margin of 20.
        QTest::newRow("pulled up from below") << CodableRect{100, -900, 300, 200}
                                              << CodableRect{100, 20, 300, 200};
        // The margin is taken off on both sides: 1920 - 40 = 1880 and 1050 - 40 = 1010.
        QTest::newRow("too large shrinks to fit") << CodableRect{0, 0, 3000, 2000}
                                                  << CodableRect{20, 20, 1880, 1010};
    }
    void clamp()
    {
        QFETCH(CodableRect, frame);
        QFETCH(CodableRect, expected);
        QCOMPARE(clampIntoVisibleFrame(frame, screenA.visibleFrame, clampMargin), expected);
    }

    // Off screen, a frame is pulled 20 inside A's visible frame (0, 0, 1920 x 1050): x at most
    // 1920 - 300 - 20 = 1600, y at most 1050 - 200 - 20 = 830.
    void onScreen_data()
    {
        QTest::addColumn<CodableRect>("frame");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<CodableRect>("target");
        // The visible part must be more than 40 wide and more than 30 high. At x = 1880 there are
        // 1920 - 1880 = 40 left, which is too little; at 1879 there are 41.
        QTest::newRow("40 wide is off")
            << CodableRect{1880, 500, 300, 200} << false << CodableRect{1600, 500, 300, 200};
        QTest::newRow("41 wide is on")
            << CodableRect{1879, 500, 300, 200} << true << CodableRect{1879, 500, 300, 200};
        // The full width is visible here, so the height decides alone: 1050 - 1020 = 30.
        QTest::newRow("30 high is off")
            << CodableRect{500, 1020, 300, 200} << false << CodableRect{500, 830, 300, 200};
        QTest::newRow("31 high is on")
            << CodableRect{500, 1019, 300, 200} << true << CodableRect{500, 1019, 300, 200};
        QTest::newRow("40 by 30 is off")
            << CodableRect{1880, 1020, 300, 200} << false << CodableRect{1600, 830, 300, 200};
        QTest::newRow("41 by 31 is on")
            << CodableRect{1879, 1019, 300, 200} << true << CodableRect{1879, 1019, 300, 200};
    }
    void onScreen()
    {
        QFETCH(CodableRect, frame);
        QFETCH(bool, expected);
        QFETCH(CodableRect, target);
        QCOMPARE(isOnScreen(frame, {screenA.visibleFrame}), expected);
        const ScreenArrangement one{{screenA}, 0};
        // No frame is remembered and the signature has changed, so the result rests on the current
        // frame. One that is on screen comes back untouched, even where it reaches past the edge.
        QCOMPARE(displayTarget(frame, std::nullopt, true, one), target);
    }

    // A remembered frame is used when the signature has changed and that frame is on screen.
    // Otherwise the current frame stays if it can be seen, and goes into the main screen if not.
    void unplugAndPlugBack()
    {
        const ScreenArrangement both{{screenA, screenB}, 0};
        const ScreenArrangement alone{{screenA}, 0};
        const CodableRect onB{2200, 300, 300, 200};
        QCOMPARE(displayTarget(onB, onB, true, both), onB);
        const CodableRect moved = displayTarget(onB, std::nullopt, true, alone);
        QCOMPARE(moved, (CodableRect{1600, 300, 300, 200}));
        // Back with the same signature: the frame remembered for it, when it is on screen.
        QCOMPARE(displayTarget(moved, onB, true, both), onB);
        // Unchanged signature: the current frame stays.
        QCOMPARE(displayTarget(moved, onB, false, both), moved);
        // A remembered frame now off screen is not used.
        const CodableRect offB{5000, 300, 300, 200};
        // x = 5000 lies beyond B's right edge at 3200, so the current frame on A wins.
        QCOMPARE(displayTarget(moved, offB, true, both), moved);
        // No main screen: the first one.
        QCOMPARE(displayTarget(onB, std::nullopt, true, {{screenA}, -1}), moved);
    }

    void home()
    {
        // B is the main screen here, so a result of 0 cannot come from falling back on the main
        // one.
        const ScreenArrangement both{{screenA, screenB}, 1};
        QCOMPARE(homeScreen({100, 100, 10, 10}, both), 0);
        QCOMPARE(homeScreen({2000, 100, 10, 10}, both), 1);
        // The frame has 100 of its 200 width on each side of x = 1920. In the next line it is
        // split 50 to 150, and B wins.
        QCOMPARE(homeScreen({1820, 100, 200, 100}, both), 0); // equal areas: the earlier
        QCOMPARE(homeScreen({1870, 100, 200, 100}, both), 1);
        // A frame that touches no screen has no home, and the main screen does not stand in for
        // it.
        QCOMPARE(homeScreen({-500, -500, 10, 10}, both), -1);
    }

    // A 300 x 200 frame has 1620 x 850 of slack on A's visible frame and 980 x 824 on B's
    // (1920, 0, 1280 x 1024); the mirror keeps the same fraction of the slack.
    void mirrorsKeepTheirRelativePlace_data()
    {
        QTest::addColumn<QPointF>("onA");
        QTest::addColumn<QPointF>("onB");
        // The ends of the slack must map onto each other: a fraction of 0 gives B's own origin,
        // and a fraction of 1 gives 1920 + 980 = 2900 and 824.
        QTest::newRow("bottom left") << QPointF(0, 0) << QPointF(1920, 0);
        QTest::newRow("top right") << QPointF(1620, 850) << QPointF(2900, 824);
        QTest::newRow("centre") << QPointF(810, 425) << QPointF(2410, 412);
        // 405 / 1620 is 0.25 and 637.5 / 850 is 0.75, so x = 1920 + 245 and y = 618. Different
        // fractions show up any mix-up of the axes.
        QTest::newRow("quarter across, three quarters up")
            << QPointF(405, 637.5) << QPointF(2165, 618);
        // 1920 + 980 * 100 / 1620 and 824 * 100 / 850.
        QTest::newRow("uneven") << QPointF(100, 100)
                                << QPointF(1980.4938271604938, 96.94117647058823);
    }
    void mirrorsKeepTheirRelativePlace()
    {
        QFETCH(QPointF, onA);
        QFETCH(QPointF, onB);
        const ScreenArrangement both{{screenA, screenB}, 0};
        const CodableRect f{onA.x(), onA.y(), 300, 200};
        const CodableRect m = mappedFrame(f, QStringLiteral("B"), both);
        QCOMPARE(m.w, 300.0);
        QCOMPARE(m.h, 200.0);
        QCOMPARE(m.x, onB.x());
        QCOMPARE(m.y, onB.y());
        // The way back must undo the mapping, or a widget would creep a little each time its
        // mirror is moved. QCOMPARE allows doubles a relative error, so a 0 has to come back as
        // exactly 0.
        const CodableRect back = unmappedFrame(m, QStringLiteral("B"), f, both);
        QCOMPARE(back.x, f.x);
        QCOMPARE(back.y, f.y);
    }

    void mirrorEdgeCases()
    {
        const ScreenArrangement both{{screenA, screenB}, 0};
        const CodableRect f{100, 100, 300, 200};
        // Moving the mirror to B's right edge moves the widget to A's right edge.
        const CodableRect right = unmappedFrame({2900, 0, 300, 200}, QStringLiteral("B"), f, both);
        // 2900 is the end of B's slack, 1920 + 1280 - 300, and becomes the end of A's, 1920 - 300
        // = 1620.
        QCOMPARE(right, (CodableRect{1620, 0, 300, 200}));
        // Wider than the target: centred, shrunk.
        QCOMPARE(mappedFrame({0, 0, 2000, 200}, QStringLiteral("B"), both),
                 (CodableRect{1920, 0, 1280, 200}));
        // Unknown key: unchanged.
        QCOMPARE(mappedFrame(f, QStringLiteral("C"), both), f);
    }

    void wantedKeys_data()
    {
        QTest::addColumn<QList<ScreenInfo>>("screens");
        QTest::addColumn<CodableRect>("frame");
        QTest::addColumn<bool>("allDisplays");
        QTest::addColumn<QStringList>("expected");
        const CodableRect onFirst{100, 100, 200, 100};
        QTest::newRow("one display, no mirror") << QList<ScreenInfo>{screenA} << onFirst << true
                                                << QStringList{};
        // The home display shows the widget itself, so its key A is not wanted.
        QTest::newRow("two displays, one mirror")
            << QList<ScreenInfo>{screenA, screenB} << onFirst << true << QStringList{"B"};
        QTest::newRow("not asked, none")
            << QList<ScreenInfo>{screenA, screenB} << onFirst << false << QStringList{};
        // Leaving out the home's key drops the second screen with it, since both have the same
        // one.
        QTest::newRow("two anonymous, home among them")
            << QList<ScreenInfo>{anonymous(0), anonymous(1000)} << onFirst << true
            << QStringList{};
        // The frame lies on B. The two other screens share a key, which is listed once.
        QTest::newRow("two anonymous, home elsewhere")
            << QList<ScreenInfo>{screenB, anonymous(-2000), anonymous(-1000)}
            << CodableRect{2000, 100, 200, 100} << true << QStringList{"display"};
        // Without a home there is no key to leave out; the keys follow the order of the screens.
        QTest::newRow("no home: every key")
            << QList<ScreenInfo>{screenA, screenB} << CodableRect{-900, -900, 10, 10} << true
            << QStringList{"A", "B"};
    }
    void wantedKeys()
    {
        QFETCH(QList<ScreenInfo>, screens);
        QFETCH(CodableRect, frame);
        QFETCH(bool, allDisplays);
        QFETCH(QStringList, expected);
        QCOMPARE(wantedMirrorKeys(frame, allDisplays, {screens, 0}), expected);
    }
};

// Nothing here opens a window, so a core application without a display connection is enough.
QTEST_GUILESS_MAIN(TestDisplayGeometry)
#include "tst_displaygeometry.moc"
