// Which panels a session gets: X11 windows or layer surfaces.
#include "PanelPresentation.h"

#include <QTest>

// The rows expect layer surfaces when the session is Wayland, the compositor offers layer-shell
// and the listed window manager states lack those a panel window needs. Any other combination
// expects X11 windows.
class TestPanelPresentation final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choose_data()
    {
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("layerShell");
        QTest::addColumn<QByteArrayList>("supported");
        QTest::addColumn<bool>("layer");
        // What sway 1.7's XWayland window manager lists: no below, sticky or skip states.
        const QByteArrayList sway = {"_NET_SUPPORTED",
                                     "_NET_CLIENT_LIST",
                                     "_NET_CLIENT_LIST_STACKING",
                                     "_NET_ACTIVE_WINDOW",
                                     "_NET_SUPPORTING_WM_CHECK",
                                     "_NET_WM_NAME",
                                     "_NET_WM_STATE",
                                     "_NET_WM_STATE_MODAL",
                                     "_NET_WM_STATE_FULLSCREEN",
                                     "_NET_WM_STATE_MAXIMIZED_VERT",
                                     "_NET_WM_STATE_MAXIMIZED_HORZ"};
        // Unlike the sway list, this one has the below, sticky and skip states, so the two lists
        // stand for a window manager that can keep a panel in place and one that cannot.
        const QByteArrayList kwin = {"_NET_SUPPORTED",          "_NET_WM_STATE",
                                     "_NET_WM_STATE_BELOW",     "_NET_WM_STATE_ABOVE",
                                     "_NET_WM_STATE_STICKY",    "_NET_WM_STATE_SKIP_TASKBAR",
                                     "_NET_WM_STATE_SKIP_PAGER"};
        QTest::newRow("sway") << true << true << sway << true;
        QTest::newRow("KWin offers layer-shell and keeps windows below")
            << true << true << kwin << false;
        QTest::newRow("GNOME: no layer-shell") << true << false << kwin << false;
        // The states are missing here too, but without layer-shell there is nothing to switch to,
        // so X11 windows remain the answer.
        QTest::newRow("weston: no layer-shell, no below") << true << false << sway << false;
        // An empty list counts as lacking the states, not as unknown.
        QTest::newRow("no window manager on XWayland yet")
            << true << true << QByteArrayList() << true;
        // Layer-shell and the sway list would both lead to layer surfaces, so the session kind
        // alone decides this row.
        QTest::newRow("X11 session") << false << true << sway << false;
    }

    void choose()
    {
        QFETCH(bool, wayland);
        QFETCH(bool, layerShell);
        QFETCH(QByteArrayList, supported);
        QFETCH(bool, layer);
        QCOMPARE(PanelPresentation::useLayerSurfaces(wayland, layerShell, supported), layer);
    }
};

QTEST_GUILESS_MAIN(TestPanelPresentation)
#include "tst_panelpresentation.moc"
