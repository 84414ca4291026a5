/*
 * Checks how a list of X11 client windows becomes the program's own view of the desktop: which
 * windows are kept, in which layer, with which frame and in which coordinates. Windows and screens
 * are written out as plain values, so no X server is asked. The tests cover the steps separately:
 * working out a frame from X11 data, scaling it to logical coordinates, sorting windows into
 * layers, and deciding whether another program shows desktop icons.
 */
#include "X11DesktopWindowList.h"

#include <QTest>

using Screens = QList<ScreenCoordinates::ScreenScale>;
// Makes the list known to Qt's meta-type system, through which the columns of a test table pass.
Q_DECLARE_METATYPE(Screens)

class TestX11DesktopWindowList final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void classify()
    {
        using W = X11Desktop::ClientWindow;
        // The client area and the frame differ, so the expected list shows which of the two is
        // reported.
        const QRect r(10, 20, 30, 40);
        const QRect f(5, 0, 40, 65); // with a title bar and borders
        // Each row gives the id, client area, frame, window types, states and whether it is
        // viewable.
        const QList<W> windows{
            {1, r, r, {"_NET_WM_WINDOW_TYPE_DESKTOP"}, {}, true},
            {2, r, f, {"_NET_WM_WINDOW_TYPE_NORMAL"}, {}, true},
            {3, r, r, {}, {"_NET_WM_STATE_BELOW"}, true},
            {4, r, f, {}, {"_NET_WM_STATE_ABOVE"}, true},
            {5, r, r, {"_NET_WM_WINDOW_TYPE_DOCK"}, {}, true},
            {6, r, f, {}, {"_NET_WM_STATE_HIDDEN"}, true},
            {7, r, f, {}, {}, false},
        };
        const Screens one{{QRect(0, 0, 1920, 1080), 1}};
        // Windows 2 to 5 remain, in their original order: normal is 0, below is -1, above and dock
        // are 1. The desktop window, the hidden one and the one that is not viewable are dropped.
        const QList<DesktopWindowInfo> expected{{f, 0}, {r, -1}, {f, 1}, {r, 1}};
        QCOMPARE(X11DesktopWindowList::classify(windows, one), expected);
    }

    // A screen is given by its logical rectangle and its scale, while frames come in device
    // pixels. A position is scaled around the corner of its screen: on the doubled screen at 1920,
    // x 2120 becomes 1920 + (2120 - 1920) / 2 = 2020, and a width of 400 becomes 200.
    void framesInLogicalCoordinates_data()
    {
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRectF>("bounds");
        const Screens single{{QRect(0, 0, 1920, 1080), 1}};
        // Twice the device pixels: the logical screen is half the size.
        const Screens doubled{{QRect(0, 0, 960, 540), 2}};
        // Side by side: a plain screen and, right of it in device pixels, a doubled one.
        const Screens mixed{{QRect(0, 0, 1920, 1080), 1}, {QRect(1920, 0, 960, 540), 2}};
        QTest::newRow("unscaled") << single << QRect(100, 50, 400, 300)
                                  << QRectF(100, 50, 400, 300);
        QTest::newRow("scale 2") << doubled << QRect(100, 50, 400, 300)
                                 << QRectF(50, 25, 200, 150);
        // Halves are kept, not rounded: 101 / 2 gives 50.5, which is why the bounds are a QRectF.
        QTest::newRow("odd device pixels") << doubled << QRect(101, 51, 3, 5)
                                           << QRectF(50.5, 25.5, 1.5, 2.5);
        QTest::newRow("on the unscaled screen of two") << mixed << QRect(1000, 100, 200, 100)
                                                       << QRectF(1000, 100, 200, 100);
        // Scaled around the second screen's corner, which stays where it is.
        QTest::newRow("on the scaled screen of two") << mixed << QRect(2120, 100, 400, 200)
                                                     << QRectF(2020, 50, 200, 100);
        // The doubled screen spans device x 0 to 1919. A window at 3000 is on no screen and still
        // takes the scale of the nearest one, giving 1500.
        QTest::newRow("beyond every screen: the nearest") << doubled << QRect(3000, 0, 20, 20)
                                                          << QRectF(1500, 0, 10, 10);
        QTest::newRow("no screens: unchanged") << Screens{} << QRect(10, 10, 20, 20)
                                               << QRectF(10, 10, 20, 20);
    }
    void framesInLogicalCoordinates()
    {
        QFETCH(Screens, screens);
        QFETCH(QRect, frame);
        QFETCH(QRectF, bounds);
        // Viewable and without types or states, so classify() keeps it and only the coordinates
        // are under test.
        const X11Desktop::ClientWindow w{1, frame, frame, {}, {}, true};
        const auto out = X11DesktopWindowList::classify({w}, screens);
        // Has to come before out[0]: a failed QCOMPARE leaves the function, so an empty list is
        // never indexed.
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].bounds, bounds);
    }

    void frames_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<std::optional<QRect>>("topLevel");
        QTest::addColumn<QList<quint32>>("extents");
        QTest::addColumn<QRect>("frame");
        const QRect client(100, 130, 400, 300);
        QTest::newRow("reparented: the frame window")
            << client << std::optional<QRect>(QRect(96, 100, 408, 334)) << QList<quint32>{4, 4, 30, 4}
            << QRect(96, 100, 408, 334);
        // The extents are ordered left, right, top, bottom. From the client at 100, 130 this gives
        // x 100 - 4 = 96, y 130 - 30 = 100, width 400 + 4 + 6 = 410 and height 300 + 30 + 8 = 338.
        QTest::newRow("unparented: the extents")
            << client << std::optional<QRect>() << QList<quint32>{4, 6, 30, 8}
            << QRect(96, 100, 410, 338);
        QTest::newRow("no extents: the client") << client << std::optional<QRect>()
                                                << QList<quint32>{} << client;
        // Fewer than four values are ignored altogether; the two present are not applied to the
        // left and right edges.
        QTest::newRow("short extents: the client") << client << std::optional<QRect>()
                                                   << QList<quint32>{4, 4} << client;
        // The extents are unsigned 32-bit values from a window property. Each is limited to 4096,
        // so the top edge moves from 130 to -3966 and the rectangle stays within the range of int.
        QTest::newRow("absurd extents are bounded")
            << client << std::optional<QRect>() << QList<quint32>{0, 0, 0xFFFFFFFFu, 0}
            << client.adjusted(0, -4096, 0, 0);
    }
    void frames()
    {
        QFETCH(QRect, client);
        QFETCH(std::optional<QRect>, topLevel);
        QFETCH(QList<quint32>, extents);
        QFETCH(QRect, frame);
        QCOMPARE(X11Desktop::frameOf(client, topLevel, extents), frame);
    }

    // Icons count as shown only for a desktop-type window that is viewable, not hidden and not
    // ours. The first row meets all four conditions, and the others each break one.
    void desktopIcons_data()
    {
        QTest::addColumn<QList<QByteArray>>("types");
        QTest::addColumn<QList<QByteArray>>("states");
        QTest::addColumn<bool>("viewable");
        QTest::addColumn<bool>("ours");
        QTest::addColumn<bool>("shown");
        const QList<QByteArray> desktop{"_NET_WM_WINDOW_TYPE_DESKTOP"};
        QTest::newRow("another program's desktop") << desktop << QList<QByteArray>{} << true
                                                   << false << true;
        QTest::newRow("unmapped") << desktop << QList<QByteArray>{} << false << false << false;
        QTest::newRow("hidden") << desktop << QList<QByteArray>{"_NET_WM_STATE_HIDDEN"} << true
                                << false << false;
        QTest::newRow("our own") << desktop << QList<QByteArray>{} << true << true << false;
        QTest::newRow("an ordinary window") << QList<QByteArray>{"_NET_WM_WINDOW_TYPE_NORMAL"}
                                            << QList<QByteArray>{} << true << false << false;
    }
    void desktopIcons()
    {
        QFETCH(QList<QByteArray>, types);
        QFETCH(QList<QByteArray>, states);
        QFETCH(bool, viewable);
        QFETCH(bool, ours);
        QFETCH(bool, shown);
        const QRect r(0, 0, 1920, 1080);
        const X11Desktop::ClientWindow w{7, r, r, types, states, viewable};
        // The window has id 7. The set is never empty, so the foreign case also shows that
        // ownership is decided by id and not by whether we have windows at all.
        const QSet<quint64> own = ours ? QSet<quint64>{7} : QSet<quint64>{3};
        QCOMPARE(X11DesktopWindowList::desktopIconsShown({w}, own), shown);
    }
};

// Runs on a core application without a display connection, which is enough because the windows are
// handed in as values.
QTEST_GUILESS_MAIN(TestX11DesktopWindowList)
#include "tst_x11desktopwindowlist.moc"
