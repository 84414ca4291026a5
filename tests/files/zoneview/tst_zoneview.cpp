// The zone view over real folders with a real controller: roll-up and hover keeping the top
// edge, files and empty states, the filter with Ctrl+F and Escape, type tabs, the key handler,
// drops onto the zone and onto tiles, and the options menu.
#include "FileClassification.h"
#include "HeaderButton.h"
#include "ThumbnailLoader.h"
#include "TypeTabBar.h"
#include "ZoneController.h"
#include "ZoneFileView.h"
#include "ZoneFocusSearch.h"
#include "ZoneHeader.h"
#include "ZoneView.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Reports success only when the file opened and every byte was accepted. The default content is
// one byte, so the files made here are not empty.
bool writeFile(const QString& path, const QByteArray& data = "x")
{
    // QFile does not create missing folders, so the parent has to exist before open(). mkpath()
    // also succeeds when the folder is already there.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Builds the model without any stored layout behind it. The default frame has its bottom edge at
// 500 and its top edge at 500 + 300 = 800, because y grows upward.
WidgetModelPtr zoneModel(const QString& source, const QString& mode, ConfigMap extra = {},
                         CodableRect frame = {100, 500, 260, 300})
{
    WidgetItem item;
    item.kind = WidgetKind::zone;
    item.frame = frame;
    item.config = extra;
    item.config.insert(u"source"_qs, source);
    item.config.insert(u"mode"_qs, mode);
    return std::make_shared<WidgetModel>(item);
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
QStringList names(const QList<FileEntry>& files)
{
    QStringList out;
    for (const FileEntry& f : files)
        out << f.name;
    return out;
}

// Plays a whole drag as three events sent straight to the target, with the position in the
// target's own coordinates. The enter has to come first: Qt passes the move and the drop on to the
// widget that accepted it. sendEvent() returns after the handlers have run, so state they set
// directly can be checked at once, while file work they start has to be waited for.
void drop(QWidget* target, const QPoint& at, const QList<QUrl>& urls)
{
    // This lives only until drop() returns, so work that a target finishes later must rest on URLs
    // it took out during the event.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

// Hands the key to the handler installed on the view's model, bypassing widget focus and Qt's own
// key delivery. The result tells whether the zone used the key; false means it is left for someone
// else, such as the filter field.
bool press(ZoneView& view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    return view.model()->handleKey(&event);
}

// Gives the position among the files now shown, after filtering and sorting, which is the index
// itemRect() takes. It is -1 for a name not listed, so wait for the listing before calling it.
int indexOf(const ZoneView& view, const QString& name)
{
    return int(names(view.fileView()->files()).indexOf(name));
}
} // namespace

// Qt Test runs all the slots on one object, so the folder, the loader and the counter are shared
// between tests, and each test takes its own numbered folder to stay apart. Listings arrive later
// than the call that causes them, hence the QTRY_ macros around files(); changes to the model's
// frame and configuration are checked straight away. Stack models are declared before the views
// that use them, so the views are destroyed first.
class TestZoneView final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // No connection of this name is ever opened here, so the handle is a disconnected one and the
    // tests do not depend on a running session bus.
    ThumbnailLoader m_loader{QDBusConnection(u"tessaly-no-bus"_qs)};
    int m_folderCount = 0;

    // A name ending in a slash becomes a subfolder, any other name a small file. The folder itself
    // is made before the loop, so an empty list still gives an existing, empty folder. The counter
    // goes up first, so the first folder is "1".
    QString freshFolder(const QStringList& files)
    {
        const QString folder = m_dir.filePath(QString::number(++m_folderCount));
        QDir().mkpath(folder);
        for (const QString& name : files) {
            if (name.endsWith(u'/'))
                QDir().mkpath(folder + u'/' + name);
            else
                writeFile(folder + u'/' + name);
        }
        return folder;
    }

private Q_SLOTS:
    // The last three rows start rolled up at 38 and differ only in what was stored: 260 is used as
    // it is, 90 is raised to the minimum of 120, and a missing value falls back to 220.
    void rollUpKeepsTheTopEdge_data()
    {
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<double>("stored"); // -1: no "expandedH"
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("after");
        QTest::newRow("open rolls up to the header") << false << -1.0 << 300.0 << 38.0;
        QTest::newRow("rolled up opens to the stored height") << true << 260.0 << 38.0 << 260.0;
        QTest::newRow("a stored 90 gives 120") << true << 90.0 << 38.0 << 120.0;
        QTest::newRow("none stored gives 220") << true << -1.0 << 38.0 << 220.0;
    }
    // The top edge is y + h, so a new height must also move y. In the first row the frame goes
    // from y 500, h 300 to h 38, and only y 762 keeps the top at 800.
    void rollUpKeepsTheTopEdge()
    {
        QFETCH(bool, collapsed);
        QFETCH(double, stored);
        QFETCH(double, height);
        QFETCH(double, after);
        ConfigMap config{{u"collapsed"_qs, collapsed}};
        // The key is left out for a negative value, so that the last row meets a missing entry and
        // not a stored -1.
        if (stored >= 0)
            config.insert(u"expandedH"_qs, stored);
        auto model = zoneModel(freshFolder({}), u"rules"_qs, config, {100, 500, 260, height});
        ZoneView view(model, nullptr, Qt::blue, nullptr, &m_loader);
        // The view has no parent to size it, so the widget is given the model's height by hand.
        view.resize(260, int(height));
        // Read after the view is built, because building a view can already change the frame, as
        // the hover test shows.
        const double top = model->frame().maxY();
        QCOMPARE(view.isBodyShown(), !collapsed);
        view.toggleRollUp();
        QCOMPARE(model->frame().h, after);
        QCOMPARE(model->frame().maxY(), top);
        QCOMPARE(model->frame().x, 100.0);
        QCOMPARE(model->frame().w, 260.0);
        QCOMPARE(model->boolean(u"collapsed"_qs, false), !collapsed);
        QCOMPARE(view.isBodyShown(), collapsed);
        // The label names what the next click will do, not the present state: a zone that began
        // rolled up is open by now and so offers to roll up.
        QCOMPARE(view.header()->rollUpButton()->accessibleName(),
                 collapsed ? u"Roll up zone"_qs : u"Expand zone"_qs);
        if (!collapsed) {
            // Rolling up remembers the height it came from, and unrolling returns to it.
            QCOMPARE(model->number(u"expandedH"_qs, 0), height);
            view.toggleRollUp();
            QCOMPARE(model->frame().h, height);
            QCOMPARE(model->frame().maxY(), top);
        }
    }

    // Hovering changes the frame and the body but leaves the stored "collapsed" flag alone, so the
    // zone still counts as rolled up and closes again when the pointer leaves. The model starts
    // inconsistent on purpose, flagged as collapsed but 280 high, and the constructor has to bring
    // it to 38.
    void hoverUnrollsWithoutChangingCollapsed()
    {
        auto model = zoneModel(
            freshFolder({u"a.txt"_qs}), u"everything"_qs,
            {{u"collapsed"_qs, true}, {u"autoCollapse"_qs, true}, {u"expandedH"_qs, 280.0}},
            {50, 400, 240, 280});
        ZoneView view(model, nullptr, Qt::blue, nullptr, &m_loader);
        // Rolled up from the start, whatever height it was left at.
        QCOMPARE(model->frame().h, 38.0);
        const double top = model->frame().maxY();
        QVERIFY(!view.isBodyShown());
        view.setHovering(true);
        QCOMPARE(model->frame().h, 280.0);
        QCOMPARE(model->frame().maxY(), top);
        QVERIFY(view.isBodyShown());
        QVERIFY(model->boolean(u"collapsed"_qs, false));
        view.setHovering(false);
        QCOMPARE(model->frame().h, 38.0);
        QCOMPARE(model->frame().maxY(), top);
        QVERIFY(model->boolean(u"collapsed"_qs, false));

        // A zone that is not rolled up does not react to the pointer.
        auto open = zoneModel(freshFolder({}), u"everything"_qs, {{u"autoCollapse"_qs, true}});
        ZoneView openView(open, nullptr, Qt::blue, nullptr, &m_loader);
        // The whole frame is kept, so a shift in position would show as well as a change in
        // height.
        const CodableRect before = open->frame();
        openView.setHovering(true);
        openView.setHovering(false);
        QCOMPARE(open->frame(), before);
    }

    void filesAndEmptyStates()
    {
        const QString folder = freshFolder({u"b.txt"_qs, u"a.png"_qs, u"Sub/"_qs});
        auto model = zoneModel(folder, u"everything"_qs);
        ZoneView view(model, nullptr, Qt::blue, nullptr, &m_loader);
        view.resize(260, 300);
        // The subfolder counts as an entry beside the two files, which makes three.
        QTRY_COMPARE(view.fileView()->files().size(), 3);
        QCOMPARE(view.header()->count(), 3);
        QCOMPARE(view.header()->modeSymbol(), u"folder.fill"_qs);

        view.controller()->setSearch(u"zzz"_qs);
        QTRY_VERIFY(view.fileView()->files().isEmpty());
        QCOMPARE(view.fileView()->emptyState().text, u"No matches"_qs);
        // The header counts the files left by the filter, not those in the folder, so it falls
        // from 3 to 0.
        QCOMPARE(view.header()->count(), 0);

        const QString empty = freshFolder({});
        struct Case {
            QString mode;
            ConfigMap extra;
            QString text;
        };
        // Each mode has its own hint for an empty zone. The tag case gives no tag name, so it asks
        // for one instead of describing tagged files.
        const QList<Case> cases{
            {u"rules"_qs, {}, u"Drag files here"_qs},
            {u"unsorted"_qs, {}, u"Files that no other zone claims show up here"_qs},
            {u"shelf"_qs, {}, u"Drop files to keep them handy.\nThey stay where they are."_qs},
            {u"tag"_qs, {}, u"Choose a tag in the zone's settings"_qs},
        };
        for (const Case& c : cases) {
            // All cases read the same empty folder, which works because none of them writes to it.
            // Each view is gone before the next is made.
            ZoneView v(zoneModel(empty, c.mode, c.extra), nullptr, Qt::blue, nullptr, &m_loader);
            QTRY_COMPARE(v.fileView()->emptyState().text, c.text);
        }
        // A source that is a file, or missing, shows the empty state too.
        ZoneView missing(zoneModel(m_dir.filePath(u"nowhere"_qs), u"rules"_qs), nullptr, Qt::blue,
                         nullptr, &m_loader);
        QTRY_COMPARE(missing.fileView()->emptyState().text, u"Drag files here"_qs);
    }

    // The filter row is built and styled when it first opens, so a zone at rest has neither the
    // field nor the toolkit's style sheet engine; open, it has the zone's look, sits under the
    // header and comes before the files in the tab order.
    void filterBuiltAndStyledWhenOpened()
    {
        ZoneView view(zoneModel(freshFolder({u"apple.txt"_qs}), u"everything"_qs), nullptr,
                      Qt::blue, nullptr, &m_loader);
        // Runs whatever construction may have queued, so that a field built slightly late would be
        // caught by the two checks below.
        QCoreApplication::processEvents();
        QVERIFY(!view.filterField());
        QVERIFY(view.findChildren<QLineEdit*>().isEmpty());
        view.setSearching(true);
        QLineEdit* field = view.filterField();
        QVERIFY(field);
        // Qt wraps a widget's style in this private class once a style sheet applies to it, so the
        // class can only be recognised by its name.
        QVERIFY(field->style()->inherits("QStyleSheetStyle"));
        QVERIFY(field->styleSheet().contains(u"border-radius: 6px"_qs));
        QCOMPARE(field->accessibleName(), u"Filter files"_qs);
        view.resize(300, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(field->isVisible());
        // mapTo() turns both positions into the view's coordinates, whatever the nesting.
        // QRect::bottom() is the last row inside the header, so a field directly below it passes:
        // a header at y 0 and 38 high has bottom() 37.
        QVERIFY(field->mapTo(&view, QPoint()).y() >= view.header()->geometry().bottom());
        QVERIFY(field->mapTo(&view, QPoint()).y() < view.fileView()->mapTo(&view, QPoint()).y());
        // The focus chain is a ring that also holds widgets which take no focus, so the walk steps
        // over those. It stops at the file view or anything inside it, or back at the field if
        // neither was met.
        QWidget* next = field->nextInFocusChain();
        while (next != field && next != view.fileView() && !view.fileView()->isAncestorOf(next))
            next = next->nextInFocusChain();
        QVERIFY(next != field); // the files follow before the chain comes round
        next = view.fileView()->nextInFocusChain();
        while (next != field && next != &view)
            next = next->nextInFocusChain();
        QCOMPARE(next, &view); // and the window's chain comes round to the zone before the field
    }

    // Two zones show the same folder through separate models, so whatever opens in one and not in
    // the other is told apart by zone and not by folder. The window owns both views and is
    // declared after the models, so it goes first.
    void filterOpensByZoneAndEscapeClosesIt()
    {
        const QString folder = freshFolder({u"apple.txt"_qs, u"banana.txt"_qs});
        auto a = zoneModel(folder, u"everything"_qs);
        auto b = zoneModel(folder, u"everything"_qs);
        QWidget window;
        window.resize(600, 300);
        auto* viewA = new ZoneView(a, nullptr, Qt::blue, &window, &m_loader);
        auto* viewB = new ZoneView(b, nullptr, Qt::blue, &window, &m_loader);
        viewA->setGeometry(0, 0, 290, 300);
        viewB->setGeometry(300, 0, 290, 300);
        window.show();
        // A widget has keyboard focus only while its window is active; without this the hasFocus()
        // check below could not pass.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(viewB->fileView()->files().size(), 2);

        // Ctrl+F in B opens and focuses B's filter only.
        QVERIFY(press(*viewB, Qt::Key_F, Qt::ControlModifier));
        QVERIFY(viewB->isSearching());
        QVERIFY(!viewA->isSearching());
        QVERIFY(viewB->filterField()->isVisible());
        QVERIFY(!viewA->filterField()); // never opened
        QTRY_VERIFY(viewB->filterField()->hasFocus());
        QCOMPARE(viewB->header()->filterButton()->accessibleName(), u"Close filter"_qs);

        // Typing filters; keys meant for the field do not reach the zone.
        QTest::keyClicks(viewB->filterField(), u"ban"_qs);
        // With the field focused the handler declines Left, which leaves the key to move the text
        // cursor. Escape is still taken by the zone, as the next press shows.
        QVERIFY(!press(*viewB, Qt::Key_Left));
        QTRY_COMPARE(names(viewB->fileView()->files()), QStringList{u"banana.txt"_qs});
        QVERIFY(press(*viewB, Qt::Key_Escape));
        QVERIFY(!viewB->isSearching());
        // Closing the filter must also empty the search, or files would stay hidden with no field
        // left to explain why.
        QCOMPARE(viewB->controller()->search(), QString());
        QTRY_COMPARE(viewB->fileView()->files().size(), 2);

        // The request names a zone by id.
        ZoneFocusSearch::shared().post(a->id());
        // Nothing is waited for here, so the request has to be handled within post(). B must
        // ignore it because the id is not its own.
        QVERIFY(viewA->isSearching());
        QVERIFY(!viewB->isSearching());
    }

    // The key handler belongs to the model but is put there by a shown view, so it comes with
    // show() and goes with the view. The views are on the heap so that the test can delete them at
    // a chosen moment.
    void keysAreInstalledWhileShown()
    {
        const QString folder = freshFolder({u"one.txt"_qs, u"two.txt"_qs, u"three.txt"_qs});
        auto model = zoneModel(folder, u"everything"_qs);
        auto* view = new ZoneView(model, nullptr, Qt::blue, nullptr, &m_loader);
        view->resize(260, 300);
        QVERIFY(!model->hasKeyHandler());
        view->show();
        QVERIFY(model->hasKeyHandler());
        QTRY_COMPARE(view->fileView()->files().size(), 3);
        // With nothing selected, Down starts at the first file. The selection holds paths, not
        // positions.
        QVERIFY(press(*view, Qt::Key_Down));
        QCOMPARE(view->controller()->selection(),
                 QSet<QString>{view->fileView()->files().first().path()});
        QVERIFY(press(*view, Qt::Key_A, Qt::ControlModifier));
        QCOMPARE(view->controller()->selection().size(), 3);
        // No filter is open here, so Escape clears the selection instead.
        QVERIFY(press(*view, Qt::Key_Escape));
        QVERIFY(view->controller()->selection().isEmpty());

        // A newer view of the same zone keeps its handler when the older one goes.
        auto* newer = new ZoneView(model, nullptr, Qt::blue, nullptr, &m_loader);
        // The newer view takes over the handler while the older one is still alive. Deleting the
        // older one must therefore remove the handler only if it is still its own.
        newer->show();
        delete view;
        QVERIFY(model->hasKeyHandler());
        QTRY_COMPARE(newer->fileView()->files().size(), 3);
        QVERIFY(press(*newer, Qt::Key_Up));
        QCOMPARE(newer->controller()->selection().size(), 1);
        delete newer;
        QVERIFY(!model->hasKeyHandler());
        // Goes to the model directly, since press() needs a view and none is left.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QVERIFY(!model->handleKey(&key));
    }

    void typeTabs()
    {
        const QString folder = freshFolder({u"a.png"_qs, u"b.pdf"_qs, u"c.pdf"_qs});
        auto model = zoneModel(folder, u"everything"_qs, {{u"typeTabs"_qs, true}});
        ZoneView view(model, nullptr, Qt::blue, nullptr, &m_loader);
        view.resize(300, 300);
        view.show();
        QTRY_COMPARE(view.fileView()->files().size(), 3);
        QTRY_VERIFY(view.tabBar()->isVisible());
        QStringList titles;
        for (const auto& pill : view.tabBar()->pills())
            titles << pill.title;
        QCOMPARE(titles, (QStringList{u"All"_qs, u"Images"_qs, u"PDFs"_qs}));
        // Pill 2 is "PDFs", after "All" at 0 and "Images" at 1; the titles compared above
        // guarantee that position.
        QTest::mouseClick(view.tabBar(), Qt::LeftButton, Qt::NoModifier,
                          view.tabBar()->pillRect(2).center().toPoint());
        QCOMPARE(view.controller()->tab(), std::optional<FileKind>(FileKind::pdfs));
        QTRY_COMPARE(names(view.fileView()->files()), (QStringList{u"b.pdf"_qs, u"c.pdf"_qs}));
        QCOMPARE(view.tabBar()->tab(), std::optional<FileKind>(FileKind::pdfs));
        // Switching the option off must drop the chosen tab's filter along with the bar. Otherwise
        // only the two PDFs would remain, with no tab to bring the image back.
        model->setBool(u"typeTabs"_qs, false);
        QTRY_VERIFY(!view.tabBar()->isVisible());
        QTRY_COMPARE(view.fileView()->files().size(), 3);
    }

    // The drops build on one another, so their order matters: each compares against the listing
    // the previous one left. The zone's rules take images and folders only, so note.txt stays
    // hidden and a dropped PDF can appear only because it was pinned.
    void dropsGoWhereTheyLand()
    {
        const QString folder = freshFolder({u"image.png"_qs, u"Folder/"_qs, u"note.txt"_qs});
        const QString outside = freshFolder({u"one.pdf"_qs, u"two.pdf"_qs, u"three.pdf"_qs});
        auto model = zoneModel(folder, u"rules"_qs,
                               {{u"kinds"_qs, QStringList{u"images"_qs, u"folders"_qs}}});
        ZoneView view(model, nullptr, Qt::blue, nullptr, &m_loader);
        view.resize(300, 300);
        view.show();
        QTRY_COMPARE(names(view.fileView()->files()), (QStringList{u"Folder"_qs, u"image.png"_qs}));
        // Tile drops go to the viewport, since itemRect() is used here as a position inside it.
        QWidget* port = view.fileView()->viewport();

        // Onto a folder tile: into the folder.
        drop(port, view.fileView()->itemRect(indexOf(view, u"Folder"_qs)).center(),
             {QUrl::fromLocalFile(outside + u"/one.pdf"_qs)});
        QTRY_VERIFY(QFile::exists(folder + u"/Folder/one.pdf"_qs));
        // The file has left its old folder, so this was a move and not a copy.
        QVERIFY(!QFile::exists(outside + u"/one.pdf"_qs));
        // The file went into the subfolder and is not an entry of this zone, so there is nothing
        // to pin.
        QVERIFY(model->list(u"pinned"_qs).isEmpty());

        // Onto a file tile: pinned here, placed before it, manual order from now on.
        drop(port, view.fileView()->itemRect(indexOf(view, u"image.png"_qs)).center(),
             {QUrl::fromLocalFile(outside + u"/two.pdf"_qs)});
        QTRY_COMPARE(names(view.fileView()->files()),
                     (QStringList{u"Folder"_qs, u"two.pdf"_qs, u"image.png"_qs}));
        QVERIFY(QFile::exists(folder + u"/two.pdf"_qs));
        QCOMPARE(model->list(u"pinned"_qs), QStringList{u"two.pdf"_qs});
        QCOMPARE(model->text(u"sort"_qs), u"custom"_qs);

        // Onto the header (outside any tile): into the zone, highlight off afterwards.
        drop(&view, QPoint(20, 10), {QUrl::fromLocalFile(outside + u"/three.pdf"_qs)});
        QVERIFY(!view.isDropTarget());
        QTRY_VERIFY(names(view.fileView()->files()).contains(u"three.pdf"_qs));
        QVERIFY(model->list(u"pinned"_qs).contains(u"three.pdf"_qs));

        // Onto its own tile: nothing.
        const QStringList before = names(view.fileView()->files());
        drop(port, view.fileView()->itemRect(indexOf(view, u"image.png"_qs)).center(),
             {QUrl::fromLocalFile(folder + u"/image.png"_qs)});
        // No change is expected, so there is no condition to wait for; the pause gives an unwanted
        // move or reordering time to show up.
        QTest::qWait(100);
        QCOMPARE(names(view.fileView()->files()), before);

        // A shelf: a folder tile takes the file before it, nothing moves.
        const QString loose = freshFolder({u"loose.txt"_qs});
        // A shelf lists its files by full path in "items" and can hold files from different
        // folders.
        auto shelf =
            zoneModel(folder, u"shelf"_qs, {{u"items"_qs, QStringList{folder + u"/Folder"_qs}}});
        ZoneView shelfView(shelf, nullptr, Qt::blue, nullptr, &m_loader);
        shelfView.resize(300, 300);
        shelfView.show();
        QTRY_COMPARE(shelfView.fileView()->files().size(), 1);
        drop(shelfView.fileView()->viewport(), shelfView.fileView()->itemRect(0).center(),
             {QUrl::fromLocalFile(loose + u"/loose.txt"_qs)});
        QTRY_COMPARE(shelf->list(u"items"_qs),
                     (QStringList{loose + u"/loose.txt"_qs, folder + u"/Folder"_qs}));
        // The file is still in its first folder: a shelf only refers to files.
        QVERIFY(QFile::exists(loose + u"/loose.txt"_qs));
    }

    // An empty string stands for a separator, matching how optionsMenu() collects the titles. Only
    // the folder zone offers New Folder and the file manager entry; the shelf and the tag zone
    // have just Paste between the common parts.
    void optionsMenu_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("clipboardFiles");
        QTest::addColumn<QStringList>("titles");
        const QStringList head{u"View"_qs,
                               u"Sort By"_qs,
                               u"Icon Size"_qs,
                               u"Type Tabs"_qs,
                               u"Roll Up When Not Hovered"_qs,
                               u"Lock Position"_qs};
        const QStringList tail{u"Arrange All Zones"_qs, QString(), u"Configure Zone…"_qs,
                               u"Quit Tessaly"_qs};
        QTest::newRow("folder zone") << "rules" << true
                                     << head +
                                            QStringList{QString(), u"New Folder"_qs, u"Paste"_qs,
                                                        u"Open 5 in File Manager"_qs} +
                                            tail;
        QTest::newRow("shelf") << "shelf" << false
                               << head + QStringList{QString(), u"Paste"_qs} + tail;
        QTest::newRow("tag") << "tag" << false << head + QStringList{QString(), u"Paste"_qs} + tail;
    }
    void optionsMenu()
    {
        QFETCH(QString, mode);
        QFETCH(bool, clipboardFiles);
        QFETCH(QStringList, titles);
        // freshFolder() counts up before naming, so 4 gives "5" in each row, as the expected title
        // needs. The folder may exist already and hold an earlier test's files, which is harmless
        // here because only the menu is checked. Tests added after this one would be handed 6 and
        // onwards a second time.
        m_folderCount = 4; // the source folder is named "5"
        auto model = zoneModel(freshFolder({}), mode);
        ZoneView view(model, nullptr, Qt::blue, nullptr, &m_loader);
        auto* data = new QMimeData;
        if (clipboardFiles)
            data->setUrls({QUrl::fromLocalFile(m_dir.path())});
        else
            data->setText(u"just text"_qs);
        // The clipboard takes ownership of the data. It is filled before the menu is made, so that
        // Paste can be enabled for files and disabled for plain text.
        QApplication::clipboard()->setMimeData(data);
        std::unique_ptr<QMenu> menu(view.makeOptionsMenu(nullptr));
        QStringList shown;
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            shown << (action->isSeparator() ? QString() : action->text());
            if (action->text() == u"Paste")
                paste = action;
        }
        QCOMPARE(shown, titles);
        QVERIFY(paste);
        QCOMPARE(paste->isEnabled(), clipboardFiles);

        // The pickers write the configuration.
        QMenu* viewMenu = menu->actions().first()->menu();
        QVERIFY(viewMenu);
        // Entries are picked by position, so reordering a menu means changing these indexes: the
        // second view is the list, the fourth icon size is 80, and entry 5 of the main menu is
        // Lock Position.
        viewMenu->actions().at(1)->trigger();
        QCOMPARE(model->text(u"view"_qs), u"list"_qs);
        QVERIFY(view.fileView()->look().list);
        QMenu* sizeMenu = menu->actions().at(2)->menu();
        sizeMenu->actions().at(3)->trigger();
        QCOMPARE(model->number(u"iconSize"_qs, 0), 80.0);
        menu->actions().at(5)->trigger();
        QCOMPARE(model->boolean(u"locked"_qs, false), true);
        // No drag distance can exceed the largest double, so a locked zone's header never starts a
        // move.
        QCOMPARE(ZoneHeader::dragThreshold(true), std::numeric_limits<double>::max());
    }
};

// Widgets, focus and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(TestZoneView)
#include "tst_zoneview.moc"
