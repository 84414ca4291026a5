#include "X11DesktopWindowList.h"

#include <QTest>

class TestX11DesktopWindowList final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void classify()
    {
        using W = X11Desktop::ClientWindow;
        const QRect r(10, 20, 30, 40);
        const QList<W> windows{
            {1, r, {"_NET_WM_WINDOW_TYPE_DESKTOP"}, {}, true},
            {2, r, {"_NET_WM_WINDOW_TYPE_NORMAL"}, {}, true},
            {3, r, {}, {"_NET_WM_STATE_BELOW"}, true},
            {4, r, {}, {"_NET_WM_STATE_ABOVE"}, true},
            {5, r, {"_NET_WM_WINDOW_TYPE_DOCK"}, {}, true},
            {6, r, {}, {"_NET_WM_STATE_HIDDEN"}, true},
            {7, r, {}, {}, false},
        };
        const QList<DesktopWindowInfo> expected{{r, 0}, {r, -1}, {r, 1}, {r, 1}};
        QCOMPARE(X11DesktopWindowList::classify(windows), expected);
    }
};

QTEST_GUILESS_MAIN(TestX11DesktopWindowList)
#include "tst_x11desktopwindowlist.moc"
