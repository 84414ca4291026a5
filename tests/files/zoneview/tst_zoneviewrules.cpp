// The zone view's plain decisions: names, symbols, texts, heights, thumbnails, what a drag
// carries and where a drop goes.
#include "ZoneItemLayout.h"
#include "ZoneViewRules.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ZoneViewRules;

namespace {
// The path is made up and nothing is written there, so rules tested with it must decide from the
// entry's fields alone.
FileEntry entry(const QString& name, bool directory = false, bool package = false)
{
    FileEntry e;
    e.name = name;
    e.url = QUrl::fromLocalFile(u"/tmp/zone/"_qs + name);
    e.isDirectory = directory;
    e.isPackage = package;
    return e;
}
} // namespace

// The rules are called directly with plain values, without a view, a model or an event loop, so
// results are compared at once. Only the test for a drop on its own tile touches the disk, because
// it needs a real link to follow.
class TestZoneViewRules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An extension is cut only from a file, only when hiding is on, and only when there is text on
    // both sides of the last dot. So ".profile" and "odd." stay whole, and "archive.tar.gz" loses
    // just ".gz".
    void displayNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("directory");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QString>("shown");
        QTest::newRow("extension hidden") << "Report.pdf" << false << true << "Report";
        QTest::newRow("extension kept when off") << "Report.pdf" << false << false << "Report.pdf";
        QTest::newRow("folder keeps its dots") << "Release 1.2" << true << true << "Release 1.2";
        QTest::newRow("only the last extension")
            << "archive.tar.gz" << false << true << "archive.tar";
        QTest::newRow("dot file has no extension") << ".profile" << false << true << ".profile";
        QTest::newRow("no extension") << "Makefile" << false << true << "Makefile";
        QTest::newRow("trailing dot") << "odd." << false << true << "odd.";
        QTest::newRow("emoji and newline") << "🎉 new\nline.txt" << false << true << "🎉 new\nline";
    }
    void displayNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, directory);
        QFETCH(bool, hide);
        QFETCH(QString, shown);
        QCOMPARE(displayName(entry(name, directory), hide), shown);
    }

    void symbolsAndLabels()
    {
        QCOMPARE(modeSymbol(u"unsorted"_qs), u"tray.2.fill"_qs);
        QCOMPARE(modeSymbol(u"everything"_qs), u"folder.fill"_qs);
        QCOMPARE(modeSymbol(u"shelf"_qs), u"pin.fill"_qs);
        QCOMPARE(modeSymbol(u"tag"_qs), u"tag.fill"_qs);
        QCOMPARE(modeSymbol(u"rules"_qs), u"line.3.horizontal.decrease.circle.fill"_qs);
        // An unknown mode gets the same symbol as "rules", so a damaged configuration still shows
        // an icon.
        QCOMPARE(modeSymbol(u"bogus"_qs), u"line.3.horizontal.decrease.circle.fill"_qs);
        // Labels are looked up by symbol, so a button that swaps its icon between two states
        // changes its accessible name with it.
        QCOMPARE(buttonLabel(u"magnifyingglass"_qs), u"Filter files"_qs);
        QCOMPARE(buttonLabel(u"xmark.circle.fill"_qs), u"Close filter"_qs);
        QCOMPARE(buttonLabel(u"chevron.up"_qs), u"Roll up zone"_qs);
        QCOMPARE(buttonLabel(u"chevron.down"_qs), u"Expand zone"_qs);
    }

    // A search decides the text before the mode is looked at, but the symbol still follows the
    // mode: a searched shelf keeps "pin". A tag made only of white space counts as no tag, and
    // otherwise the spaces around it are removed before it is quoted.
    void emptyStates_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("text");
        QTest::newRow("search wins in a shelf") << "shelf"
                                                << "zz"
                                                << ""
                                                << "pin"
                                                << "No matches";
        QTest::newRow("search wins in a tag zone") << "tag"
                                                   << "x"
                                                   << "Red"
                                                   << "tag"
                                                   << "No matches";
        QTest::newRow("shelf") << "shelf"
                               << ""
                               << ""
                               << "pin"
                               << "Drop files to keep them handy.\nThey stay where they are.";
        QTest::newRow("tag without a tag") << "tag"
                                           << ""
                                           << "  \t"
                                           << "tag"
                                           << "Choose a tag in the zone's settings";
        QTest::newRow("tag trimmed")
            << "tag"
            << ""
            << "  Work "
            << "tag"
            << "Files tagged “Work” show up here.\nDrop files to tag them.";
        QTest::newRow("other files") << "unsorted"
                                     << ""
                                     << ""
                                     << "tray.and.arrow.down"
                                     << "Files that no other zone claims show up here";
        QTest::newRow("rules") << "rules"
                               << ""
                               << ""
                               << "tray.and.arrow.down"
                               << "Drag files here";
        QTest::newRow("whole folder") << "everything"
                                      << ""
                                      << ""
                                      << "tray.and.arrow.down"
                                      << "Drag files here";
    }
    void emptyStates()
    {
        QFETCH(QString, mode);
        QFETCH(QString, search);
        QFETCH(QString, tag);
        QFETCH(QString, symbol);
        QFETCH(QString, text);
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        QCOMPARE(emptyState(mode, search, tag), (EmptyState{symbol, text}));
    }

    void heights()
    {
        QCOMPARE(expandedHeight(std::nullopt), 220.0);
        QCOMPARE(expandedHeight(90.0), 120.0);
        QCOMPARE(expandedHeight(300.0), 300.0);
        // NaN counts as nothing stored. It needs its own case because every ordered comparison
        // with it is false, so a plain minimum check may let it through.
        QCOMPARE(expandedHeight(std::numeric_limits<double>::quiet_NaN()), 220.0);
        // y grows upward: the top edge is y + h.
        const CodableRect frame{100, 500, 260, 300};
        // The top edge is 500 + 300 = 800, so a height of 38 puts y at 800 - 38 = 762. Going back
        // to 300 gives y 500 again, with nothing lost on the way.
        const CodableRect rolled = withHeightKeepingTop(frame, collapsedHeight);
        QCOMPARE(rolled, (CodableRect{100, 762, 260, 38}));
        QCOMPARE(rolled.maxY(), frame.maxY());
        QCOMPARE(withHeightKeepingTop(rolled, 300), frame);
    }

    // The body shows when the zone is not collapsed, or when automatic roll-up and hovering are
    // both on. The second row hovers without the automatic setting and stays closed.
    void bodyShownRule_data()
    {
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<bool>("autoCollapse");
        QTest::addColumn<bool>("hovering");
        QTest::addColumn<bool>("shown");
        QTest::newRow("open") << false << false << false << true;
        QTest::newRow("rolled up") << true << false << true << false;
        QTest::newRow("rolled up, auto, away") << true << true << false << false;
        QTest::newRow("rolled up, auto, hovered") << true << true << true << true;
    }
    void bodyShownRule()
    {
        QFETCH(bool, collapsed);
        QFETCH(bool, autoCollapse);
        QFETCH(bool, hovering);
        QFETCH(bool, shown);
        QCOMPARE(bodyShown(collapsed, autoCollapse, hovering), shown);
    }

    // The name alone decides, and none of these files exist. Case does not matter, and a bare
    // "png" has no dot and therefore no extension.
    void thumbnailsOnlyForPicturesPdfsAndVideos_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("png") << "a.png" << true;
        QTest::newRow("upper-case JPG") << "B.JPG" << true;
        QTest::newRow("pdf") << "r.pdf" << true;
        QTest::newRow("mov") << "clip.mov" << true;
        QTest::newRow("mp4") << "clip.mp4" << true;
        QTest::newRow("m4v") << "clip.m4v" << true;
        QTest::newRow("text") << "notes.txt" << false;
        QTest::newRow("mkv is not listed") << "film.mkv" << false;
        QTest::newRow("no extension") << "png" << false;
    }
    void thumbnailsOnlyForPicturesPdfsAndVideos()
    {
        QFETCH(QString, name);
        QFETCH(bool, wanted);
        QCOMPARE(wantsThumbnail(name), wanted);
    }

    void dragCarriesWhatFileManagersAccept()
    {
        // The space, the quotes and above all the # are there to test the encoding: an unencoded #
        // in a URL begins a fragment and would cut the file name short.
        const QString path = u"/tmp/zone/it's a “file” #1.txt"_qs;
        const QUrl url = QUrl::fromLocalFile(path);
        // The caller owns the returned data. No QDrag takes it over here, so the test has to free
        // it.
        std::unique_ptr<QMimeData> data(dragMimeData({url}));
        QCOMPARE(data->urls(), QList<QUrl>{url});
        const QByteArray uriList = data->data(u"text/uri-list"_qs);
        QVERIFY(uriList.startsWith("file:///tmp/zone/it's%20a%20"));
        QVERIFY2(!uriList.contains('#') || uriList.contains("%231"), uriList.constData());
        // This format starts with a line naming the action, followed by the encoded URL. The plain
        // text checked next is the path as typed, without encoding.
        QCOMPARE(data->data(u"x-special/gnome-copied-files"_qs), "copy\n" + url.toEncoded());
        QCOMPARE(data->text(), path);
        // And it reads back as the one file it is.
        QCOMPARE(droppedFiles(data.get()), QList<QUrl>{url});
    }

    // Web addresses are skipped, and "/tmp//a" counts as "/tmp/a" once the path is tidied, so four
    // URLs become two in their first order. Plain text that looks like a path is not a file, and a
    // null pointer gives an empty list.
    void droppedFilesAreLocalAndUnique()
    {
        QMimeData data;
        data.setUrls({QUrl(u"https://example.org/a.txt"_qs), QUrl::fromLocalFile(u"/tmp/a"_qs),
                      QUrl::fromLocalFile(u"/tmp//a"_qs), QUrl::fromLocalFile(u"/tmp/b"_qs)});
        QCOMPARE(droppedFiles(&data), (QList<QUrl>{QUrl::fromLocalFile(u"/tmp/a"_qs),
                                                   QUrl::fromLocalFile(u"/tmp/b"_qs)}));
        QMimeData text;
        text.setText(u"/tmp/a"_qs);
        QVERIFY(droppedFiles(&text).isEmpty());
        QVERIFY(droppedFiles(nullptr).isEmpty());
    }

    // The same photo is dropped under two other spellings, through a symbolic link and with "/./"
    // in the path, and both must be recognised as the tile itself. Comparing the URLs as text
    // would miss them.
    void dropOnOwnTileIsDropped()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(u"photo.png"_qs);
        QFile f(real);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString link = dir.filePath(u"link to photo.png"_qs);
        QVERIFY(QFile::link(real, link));
        // This file is never created, so a path that cannot be resolved on disk must still be kept
        // and not taken for the tile.
        const QString other = dir.filePath(u"other.pdf"_qs);
        FileEntry self;
        self.name = u"photo.png"_qs;
        self.url = QUrl::fromLocalFile(real);
        const QList<QUrl> rest =
            withoutEntry({QUrl::fromLocalFile(link), QUrl::fromLocalFile(other),
                          QUrl::fromLocalFile(dir.path() + u"/./photo.png"_qs)},
                         self);
        QCOMPARE(rest, QList<QUrl>{QUrl::fromLocalFile(other)});
    }

    // A drop goes into a tile only when it is a plain folder and the zone works on real folder
    // contents. Shelf and tag zones refuse even for folders, and a package is a directory that is
    // treated like a file.
    void dropTargets_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::addColumn<bool>("package");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("into");
        QTest::newRow("folder in rules") << true << false << "rules" << true;
        QTest::newRow("folder in whole folder") << true << false << "everything" << true;
        QTest::newRow("folder in shelf") << true << false << "shelf" << false;
        QTest::newRow("folder in tag") << true << false << "tag" << false;
        QTest::newRow("package") << true << true << "rules" << false;
        QTest::newRow("file") << false << false << "rules" << false;
    }
    void dropTargets()
    {
        QFETCH(bool, directory);
        QFETCH(bool, package);
        QFETCH(QString, mode);
        QFETCH(bool, into);
        QCOMPARE(dropsInto(entry(u"x"_qs, directory, package), mode), into);
    }

    void gridColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("iconSize");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cellWidth");
        // 44-point icons: columns from 74 to 94 points, 4 apart, 8 of padding.
        QTest::newRow("narrow: one column") << 60.0 << 44.0 << 1 << 74.0;
        // The width is two paddings of 8, three columns of 74 and two gaps of 4: 16 + 222 + 8 =
        // 246.
        QTest::newRow("exactly three") << 8 + 74 * 3 + 8 + 8.0 << 44.0 << 3 << 74.0;
        // 284 points remain inside the padding. Three columns fit and a fourth would need 308, so
        // the three share 284 - 8 = 276 and become 92 wide.
        QTest::newRow("widened") << 300.0 << 44.0 << 3 << (300 - 16 - 8) / 3.0;
        QTest::newRow("capped at the widest, centred") << 120.0 << 44.0 << 1 << 94.0;
        // Two columns would share 280 and be 140 wide, but the cap is 50 above the icon size, here
        // 130. The same cap gives 94 for 44-point icons.
        QTest::newRow("huge icons, capped") << 300.0 << 80.0 << 2 << 130.0;
    }
    void gridColumns()
    {
        QFETCH(double, width);
        QFETCH(double, iconSize);
        QFETCH(int, columns);
        QFETCH(double, cellWidth);
        const ZoneItemLayout l = ZoneItemLayout::grid(width, iconSize, 4, 14);
        QCOMPARE(l.columns, columns);
        QCOMPARE(l.cellWidth, cellWidth);
        QCOMPARE(l.rowSpacing, 6.0);
        // Centred: as much room on the right as on the left.
        const double right = width - (l.left + columns * l.cellWidth + (columns - 1) * 4);
        // At a width of 120, one column of 94 leaves 26, so 13 on each side. At 60 only 44 points
        // remain inside the padding for a column of 74, and centring has no meaning.
        if (width - 16 >= cellWidth) // a zone narrower than one column overflows it
            QVERIFY(qAbs(right - l.left) < 0.001);
    }

    // Ranges are half open, so the end index is one past the last item. With 2000 items in three
    // columns the band must stay small, since it limits how many tiles need handling at once.
    void visibleBandAndHits()
    {
        const ZoneItemLayout l = ZoneItemLayout::grid(300, 44, 4, 14);
        const int count = 2000;
        const auto [first, end] = l.visibleRange(0, 200, count);
        QCOMPARE(first, 0);
        QVERIFY(end > 0 && end <= 3 * 3);
        const auto [mid, midEnd] = l.visibleRange(5000, 5200, count);
        // The range begins at the start of a row, so no row is cut in its middle.
        QCOMPARE(mid % l.columns, 0);
        // The first item has to reach down to the band's top edge and the last one has to begin no
        // lower than its bottom edge, so neither end takes in a row that lies wholly outside.
        QVERIFY(l.itemRect(mid).bottom() >= 5000);
        QVERIFY(l.itemRect(midEnd - 1).top() <= 5200);
        QCOMPARE(l.visibleRange(0, 100, 0), (std::pair<int, int>{0, 0}));
        // Every item is hit at its centre; the padding and the gaps hit nothing.
        for (int i : {0, 1, 2, 3, 1999})
            QCOMPARE(l.indexAt(l.itemRect(i).center(), count), i);
        QCOMPARE(l.indexAt(QPointF(2, 2), count), -1);
        QCOMPARE(l.indexAt(QPointF(l.itemRect(0).right() + 1, l.itemRect(0).center().y()), count),
                 -1);
        // With five items the last index is 4. The grid has a place for index 5, but no item fills
        // it, so the point hits nothing.
        QCOMPARE(l.indexAt(l.itemRect(5).center(), 5), -1);
        const ZoneItemLayout list = ZoneItemLayout::list(300, 15);
        QCOMPARE(list.cellHeight, 26.0);
        QCOMPARE(list.itemRect(1).top() - list.itemRect(0).bottom(), 1.0);
        // Padding of 6 above and below, three rows of 26 and two gaps of 1 make 92.
        QCOMPARE(list.contentHeight(3), 6 + 3 * 26 + 2 + 6.0);
    }
};

// No widget is created, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestZoneViewRules)
#include "tst_zoneviewrules.moc"
