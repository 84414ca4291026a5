// The zone's grid and list over real files: only what is in view is built (icons, thumbnails),
// labels, dates, and what the pointer and drops report.
#include "ThumbnailLoader.h"
#include "ZoneFileView.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Snapshots the file's size, modification time and kind at the moment of the call, so the file has
// to be written and closed first; later changes to it don't reach the entry.
FileEntry entryFor(const QString& path)
{
    const QFileInfo info(path);
    FileEntry e;
    e.url = QUrl::fromLocalFile(path);
    e.name = info.fileName();
    e.isDirectory = info.isDir();
    e.modified = info.lastModified().toUTC();
    e.size = info.size();
    return e;
}

// Delivers one drag event straight to the widget, without a real drag session. A type other than
// Drop or DragEnter goes out as a move. sendEvent returns after the handler has run, so spies can
// be checked right away, and both the stack event and the borrowed mime data outlive the handling.
void sendDrag(QWidget* target, QEvent::Type type, const QPoint& at, QMimeData* data)
{
    if (type == QEvent::Drop) {
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    } else if (type == QEvent::DragEnter) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
    } else {
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    }
}
} // namespace

// The tests share one set of files and one loader, while each builds its own view. The loader
// outlives those views, so a thumbnail loaded in one test may still be in memory in a later one;
// the request counts are therefore read from the view.
class TestZoneFileView final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Index i is the file numbered i, so indexes 0, 10, 20 and so on are pictures and the rest are
    // text files. Several tests pick their files by that rule.
    QList<FileEntry> m_files;
    // No bus: thumbnails come from the cache or from decoding.
    ThumbnailLoader m_loader{QDBusConnection(u"tessaly-no-bus"_qs)};

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the thumbnail cache into the temporary folder, so that thumbnails from the user's
        // own cache can't decide a result.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache"_qs)));
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::red);
        // 2,000 files; every tenth a real picture.
        for (int i = 0; i < 2000; ++i) {
            // Zero padding keeps the order by name the same as the order by index: 7 gives "file
            // 0007.txt" and 10 gives "file 0010.png".
            const QString name =
                QString::asprintf("file %04d.", i) + (i % 10 == 0 ? u"png"_qs : u"txt"_qs);
            const QString path = m_dir.filePath(u"files/"_qs + name);
            QDir().mkpath(QFileInfo(path).path());
            if (i % 10 == 0) {
                QVERIFY(image.save(path));
            } else {
                // The file closes at the end of this block, which flushes the byte before entryFor
                // reads the size below.
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("x");
            }
            m_files << entryFor(path);
        }
    }

    void assistiveTechnologiesReadTheFiles()
    {
        ZoneFileView view(m_loader);
        view.resize(300, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QList<FileEntry> three = m_files.mid(0, 3);
        view.setFiles(three);
        view.setSelection({three.at(1).path()});
        // repaint() paints before it returns, unlike update(), so what is read next reflects the
        // files and selection just set.
        view.viewport()->repaint();
        // Reads the names through the accessibility interface, as a screen reader would. Without
        // an interface, or with a role other than List, it returns an empty list, so the
        // comparison fails instead of a null pointer being followed. Children that aren't list
        // items are skipped.
        const auto read = [&] {
            QStringList out;
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
            if (!list || list->role() != QAccessible::List)
                return out;
            for (int i = 0; i < list->childCount(); ++i) {
                QAccessibleInterface* item = list->child(i);
                if (item->role() == QAccessible::ListItem)
                    out << item->text(QAccessible::Name) +
                               (item->state().selected ? u" [selected]"_qs : QString());
            }
            return out;
        };
        QCOMPARE(read(), (QStringList{"file 0000.png", "file 0001.txt [selected]",
                                      "file 0002.txt"}));
        // A file arrives and the selection moves to it: the list follows.
        view.setFiles(m_files.mid(0, 4));
        // The selection is given by path, not by index, and replaces the earlier one: file 0001
        // must no longer be reported as selected.
        view.setSelection({m_files.at(3).path()});
        view.viewport()->repaint();
        QCOMPARE(read(), (QStringList{"file 0000.png", "file 0001.txt", "file 0002.txt",
                                      "file 0003.txt [selected]"}));
    }

    // Checks laziness by counting: with 2,000 files set, the tiles built and thumbnails requested
    // must match what fits in the view, in the grid first and then in the list.
    void onlyVisibleTilesAreBuilt()
    {
        ZoneFileView view(m_loader);
        view.resize(300, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFiles(m_files);
        view.viewport()->repaint();

        // The range is half open, from first up to but not including end, for a view 240 pixels
        // high scrolled to the top. So end - first is the number of tiles expected.
        const auto [first, end] = view.itemLayout().visibleRange(0, 240, int(m_files.size()));
        QVERIFY(end - first < 30);
        QCOMPARE(view.builtPaths().size(), end - first);
        QVERIFY(view.builtPaths().contains(m_files.first().path()));
        QVERIFY(!view.builtPaths().contains(m_files.last().path()));
        // Text files ask for no thumbnail, so the expected request count is the number of .png
        // names in the range. If the range were 0 to 12, files 0000 and 0010 would make it 2.
        int pictures = 0;
        for (int i = first; i < end; ++i)
            pictures += m_files[i].name.endsWith(u".png"_qs) ? 1 : 0;
        // Without a picture in view, the comparison below would pass as 0 == 0 and prove nothing.
        QVERIFY(pictures > 0);
        QCOMPARE(view.thumbnailRequests(), pictures);
        // Painting again asks for nothing new.
        view.viewport()->repaint();
        QCOMPARE(view.thumbnailRequests(), pictures);
        // The picture arrives, decoded off the main thread, and is kept.
        QTRY_VERIFY_WITH_TIMEOUT(m_loader.cached(m_files.first(), 44).has_value(), 10000);
        // The second file is text, so the loader must hold nothing for it even though its tile was
        // painted.
        QCOMPARE(m_loader.cached(m_files[1], 44), std::nullopt);

        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        view.viewport()->repaint();
        QVERIFY(view.builtPaths().contains(m_files.last().path()));
        // The limit leaves room for the first screen's tiles to be kept beside the last screen's,
        // each under 30, but not for the tiles scrolled past in between.
        QVERIFY(view.builtPaths().size() < 60);

        // The list builds lazily as well.
        ZoneFileView::Look list = view.look();
        list.list = true;
        // The view is emptied before the look changes and filled again afterwards, so the count
        // below starts from an empty view and not from the grid's tiles.
        view.setFiles({});
        view.setLook(list);
        view.setFiles(m_files);
        view.verticalScrollBar()->setValue(0);
        view.viewport()->repaint();
        QVERIFY(view.builtPaths().size() < 20);
        QVERIFY(view.builtPaths().contains(m_files.first().path()));
    }

    void tileLabels()
    {
        // A fixed pixel size keeps the text widths independent of the desktop's default font size
        // and resolution.
        QFont font = QApplication::font();
        font.setPixelSize(11);
        const QString shortName = u"notes.txt"_qs;
        QCOMPARE(ZoneFileView::tileLabelLines(shortName, font, 80), QStringList{shortName});
        const QString longName =
            u"Quarterly report with a very long name that never ends, final, really final.pdf"_qs;
        const QStringList lines = ZoneFileView::tileLabelLines(longName, font, 80);
        QCOMPARE(lines.size(), 2);
        // The two lines are joined because the ellipsis may fall in either one. The name is
        // shortened in the middle: its start and its extension must both survive.
        const QString joined = lines.join(QString());
        QVERIFY2(joined.contains(u'…'), qPrintable(joined));
        QVERIFY(joined.startsWith(u"Quarterly"_qs));
        QVERIFY(joined.endsWith(u".pdf"_qs));
        for (const QString& line : lines)
            QVERIFY(QFontMetricsF(font).horizontalAdvance(line) <= 80.5);
        // 255 bytes of a single word, and emoji: never more than two lines.
        QCOMPARE(ZoneFileView::tileLabelLines(QString(255, u'x'), font, 60).size(), 2);
        // Only the upper bound is checked here, since the width of this symbol depends on the
        // fonts installed.
        QVERIFY(ZoneFileView::tileLabelLines(QString(40, QChar(0x2603)), font, 60).size() <= 2);
    }

    // Positive values lie in the past and negative ones in the future. Only the largest unit is
    // shown: 310 seconds is 5 minutes and 10 seconds and reads "5 min ago", 15 days is two weeks
    // and a day and reads "2 wk ago".
    void relativeDates_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("now") << qint64(0) << "now";
        QTest::newRow("seconds") << qint64(42) << "42 sec ago";
        QTest::newRow("minutes") << qint64(5 * 60 + 10) << "5 min ago";
        QTest::newRow("hours") << qint64(3 * 3600) << "3 hr ago";
        QTest::newRow("one day") << qint64(86400 + 5) << "1 day ago";
        QTest::newRow("days") << qint64(3 * 86400) << "3 days ago";
        QTest::newRow("weeks") << qint64(15 * 86400) << "2 wk ago";
        QTest::newRow("months") << qint64(70 * 86400) << "2 mo ago";
        QTest::newRow("years") << qint64(800 * 86400) << "2 yr ago";
        QTest::newRow("future") << qint64(-120) << "in 2 min";
    }
    void relativeDates()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // The time is taken once and used on both sides, so a slow run can't push a row into the
        // next second. The row with -120 becomes a date 120 seconds after now.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QCOMPARE(ZoneFileView::relativeDate(now.addSecs(-secondsAgo), now), text);
    }

    void pointerAndDrops()
    {
        ZoneFileView view(m_loader);
        view.resize(300, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QList<FileEntry> few = m_files.mid(0, 5);
        view.setFiles(few);
        QSignalSpy clicked(&view, &ZoneFileView::clicked);
        QSignalSpy doubled(&view, &ZoneFileView::doubleClicked);
        QSignalSpy background(&view, &ZoneFileView::backgroundClicked);
        // A scroll area receives pointer and drag events through its viewport, so they are sent
        // there, at positions taken from itemRect.
        QWidget* port = view.viewport();
        const QPoint second = view.itemRect(1).center();
        QTest::mouseClick(port, Qt::LeftButton, Qt::ControlModifier, second);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().at(0).value<FileEntry>().path(), few[1].path());
        QCOMPARE(clicked.first().at(1).value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
        QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, second);
        QCOMPARE(doubled.size(), 1);
        // Near the bottom right corner of the 300 by 240 view, where five files leave no tile.
        QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(295, 235));
        QCOMPARE(background.size(), 1);

        QSignalSpy onItem(&view, &ZoneFileView::droppedOnItem);
        QSignalSpy onBackground(&view, &ZoneFileView::droppedOnBackground);
        QSignalSpy over(&view, &ZoneFileView::dragOverChanged);
        QMimeData own;
        own.setUrls({few[1].url});
        sendDrag(port, QEvent::DragEnter, second, &own);
        QCOMPARE(over.size(), 1);
        sendDrag(port, QEvent::DragMove, second, &own);
        QCOMPARE(view.dropOnItem(), std::optional<QString>(few[1].path()));
        // A file dropped on its own tile: nothing happens.
        sendDrag(port, QEvent::Drop, second, &own);
        QCOMPARE(onItem.size(), 0);
        // The drop also ends the highlight, even though it was ignored; otherwise the tile would
        // stay marked as a target.
        QCOMPARE(view.dropOnItem(), std::nullopt);

        // The file under the pointer is taken out of its own drop: files 1 and 3 dropped on tile 1
        // report only file 3. On the background, further down, both are reported.
        QMimeData two;
        two.setUrls({few[1].url, few[3].url});
        sendDrag(port, QEvent::DragEnter, second, &two);
        sendDrag(port, QEvent::Drop, second, &two);
        QCOMPARE(onItem.size(), 1);
        QCOMPARE(onItem.first().at(0).value<FileEntry>().path(), few[1].path());
        QCOMPARE(onItem.first().at(1).value<QList<QUrl>>(), QList<QUrl>{few[3].url});

        sendDrag(port, QEvent::DragEnter, QPoint(295, 235), &two);
        sendDrag(port, QEvent::Drop, QPoint(295, 235), &two);
        QCOMPARE(onBackground.size(), 1);
        QCOMPARE(onBackground.first().at(0).value<QList<QUrl>>(),
                 (QList<QUrl>{few[1].url, few[3].url}));

        // A drag without files is refused.
        QMimeData text;
        text.setText(u"hello"_qs);
        // Built here and not through sendDrag, because the test has to read from the event whether
        // it was accepted.
        QDragEnterEvent enter(second, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(port, &enter);
        QVERIFY(!enter.isAccepted());
    }

    // A view that scrolls past more pictures than the loader keeps holds no more than that,
    // thumbnails and failures alike.
    void thumbnailsHeldAreBounded_data()
    {
        QTest::addColumn<bool>("broken");
        QTest::newRow("thumbnails") << false;
        QTest::newRow("failures") << true;
    }
    void thumbnailsHeldAreBounded()
    {
        QFETCH(bool, broken);
        // Each row gets its own folder, so its paths differ from those the shared loader has
        // already seen.
        const QString folder = m_dir.filePath(broken ? u"broken"_qs : u"pictures"_qs);
        QVERIFY(QDir().mkpath(folder));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        QList<FileEntry> files;
        // With 100 more files than the loader keeps, some results have to be dropped for the bound
        // to hold.
        const int count = ThumbnailLoader::capacity + 100;
        for (int i = 0; i < count; ++i) {
            const QString path = folder + QString::asprintf("/pic %04d.png", i);
            if (broken) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("not a picture");
            } else {
                QVERIFY(image.save(path));
            }
            files << entryFor(path);
        }
        ZoneFileView view(m_loader);
        view.resize(1000, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFiles(files);
        QScrollBar* bar = view.verticalScrollBar();
        // Goes down a page at a time so that no row is skipped, and waits for each page's
        // thumbnails before moving on. setValue clamps to the maximum: with a maximum of 1000 and
        // a page of 400, y runs 0, 400, 800, 1200, and the last pass paints at 1000 before the
        // loop ends.
        for (int y = 0;; y += bar->pageStep()) {
            bar->setValue(y);
            view.viewport()->repaint();
            QTRY_COMPARE_WITH_TIMEOUT(m_loader.pending(), 0, 10000);
            QCoreApplication::processEvents();
            if (y >= bar->maximum())
                break;
        }
        view.viewport()->repaint();
        // One request per file over the whole scroll: overlapping pages and the extra repaint must
        // not ask again, and broken pictures must not be retried while in view.
        QCOMPARE(view.thumbnailRequests(), count);
        QVERIFY(view.heldThumbnails() > 0);
        QVERIFY(view.heldThumbnails() <= ThumbnailLoader::capacity);
    }

    // The drag carries the file that was pressed, whatever happened to the list in between.
    void dragCarriesThePressedFile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("drags");
        QTest::newRow("unchanged") << u"none"_qs << true;
        QTest::newRow("a file sorted before it arrives") << u"insert"_qs << true;
        QTest::newRow("the pressed file is gone") << u"remove"_qs << false;
    }
    void dragCarriesThePressedFile()
    {
        QFETCH(QString, change);
        QFETCH(bool, drags);
        ZoneFileView view(m_loader);
        view.resize(300, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Starts at file 0001, which leaves file 0000 free to be inserted ahead of the others.
        QList<FileEntry> few = m_files.mid(1, 5);
        view.setFiles(few);
        // Copied before the list changes. This is file 0002; after the insertion, index 1 holds
        // file 0001, so a drag that remembered only the index would carry the wrong file.
        const FileEntry pressed = few[1];
        QList<QList<QUrl>> dragged;
        // The URLs are copied out while the signal is being delivered, so the mime data isn't
        // needed afterwards.
        connect(&view, &ZoneFileView::dragStarting, &view,
                [&](const QMimeData* data) { dragged << data->urls(); });
        QWidget* port = view.viewport();
        const QPoint at = view.itemRect(1).center();
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at);
        if (change == u"insert"_qs)
            few.prepend(m_files[0]);
        else if (change == u"remove"_qs)
            few.removeAt(1);
        // Runs for the unchanged row too, so setting the same list again between press and move
        // must not lose the pressed file.
        view.setFiles(few);
        // Moves past the platform's drag threshold, with 4 pixels to spare; a shorter move would
        // still count as part of a click.
        QTest::mouseMove(port, at + QPoint(QApplication::startDragDistance() + 4, 0));
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at);
        if (drags)
            QCOMPARE(dragged, QList<QList<QUrl>>{{pressed.url}});
        else
            QVERIFY(dragged.isEmpty());
    }
};

// Creates the QApplication the widgets need, then runs initTestCase first and the other private
// slots in the order they are declared.
QTEST_MAIN(TestZoneFileView)
#include "tst_zonefileview.moc"
