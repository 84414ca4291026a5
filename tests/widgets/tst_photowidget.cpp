// The photo frame: its plain rules, and listing and decoding on a worker over a real folder
// holding pictures, a FIFO, a broken picture, a picture header claiming 20000 by 20000 pixels,
// a symbolic-link loop, hidden files and other files.
#include "PhotoFrame.h"
#include "PhotoLoader.h"
#include "PhotoView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// True means the open worked and the whole byte count was accepted. An existing file is cut to
// nothing first, and the file is flushed and closed when `f` goes out of scope, so a caller may
// read it straight after the call.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The CRC-32 that closes each PNG chunk, worked out bit by bit with the reflected polynomial: the
// register starts as all ones and is inverted at the end. A reader that checks chunks would reject
// the header if this were wrong, before it looked at the claimed size.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in exactly when a one bit is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// A valid PNG header claiming 20000 by 20000 pixels, followed by a little data.
QByteArray hugeClaim()
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR", 4);
    // PNG stores its numbers with the high byte first. For 20000, which is 0x4E20, the shifts 24,
    // 16, 8 and 0 give the bytes 00 00 4E 20.
    auto be32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (24 - 8 * i)) & 0xff);
        return b;
    };
    // After width and height come bit depth 8, colour type 2 (plain RGB) and three zero bytes for
    // compression, filter and interlace. The explicit length 5 keeps those zeros, which a plain C
    // string would drop.
    ihdr += be32(20000) + be32(20000) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // The length field counts the data alone, 4 + 4 + 5 = 13 bytes, while the checksum also covers
    // the four letters of the chunk name. That is why `ihdr` begins with the name but 13 is
    // written.
    png += be32(13) + ihdr + be32(crc32(ihdr));
    const QByteArray idat = QByteArray("IDAT", 4) + QByteArray(16, '\x01');
    png += be32(16) + idat + be32(crc32(idat));
    return png;
}

// Builds a model that belongs to no store. The interval of 5 s is the shortest that
// PhotoFrame::interval() lets through, so tests that wait for a second step wait as briefly as
// they can.
WidgetModelPtr photoModel(const QString& folder, bool shuffle)
{
    WidgetItem item;
    item.id = QUuid::createUuid();
    item.kind = WidgetKind::photo;
    item.frame = {0, 0, 280, 200};
    item.config = {{QStringLiteral("folder"), ConfigValue(folder)},
                   {QStringLiteral("shuffle"), ConfigValue(shuffle)},
                   {QStringLiteral("interval"), ConfigValue(5.0)}};
    return std::make_shared<WidgetModel>(item);
}

} // namespace

// The picture folder is built once, in initTestCase(), and the tests share it. They only read it,
// so they can run in any order or alone; a test that needs to add files makes a temporary folder
// of its own. A picture added to the shared folder changes the expected lists and the count of 5
// below.
class PhotoWidgetTest final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_folder;

    // Runs one loader step to its end and hands back what it reported. If the loader refuses to
    // start or the wait runs out, the caller gets a default Result.
    PhotoLoader::Result step(PhotoLoader& loader, int current, int side = 100)
    {
        std::optional<PhotoLoader::Result> got;
        // Connected before start() so that the result can't arrive unheard.
        const auto connection = connect(&loader, &PhotoLoader::finished, this,
                                        [&](const PhotoLoader::Result& r) { got = r; });
        // On failure the QTRY macro executes a bare `return;`, which can't stand in a function
        // that returns a Result. The lambda called on the spot gives it a void function to return
        // from.
        if (loader.start({m_folder, current, false, side}))
            [&] { QTRY_VERIFY_WITH_TIMEOUT(got.has_value(), 20000); }();
        // The slot writes to the local `got` by reference, so it must be gone before this function
        // returns; a late result would otherwise write to a dead variable.
        disconnect(connection);
        return got.value_or(PhotoLoader::Result());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("Pictures"));
        QVERIFY(QDir().mkpath(m_folder));
        const QDir d(m_folder);
        QImage wide(400, 300, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QVERIFY(wide.save(d.filePath(QStringLiteral("a.png"))));
        wide.fill(Qt::green);
        // The capital letters serve two checks: the suffix must match whatever its case, and in
        // plain text order "B" comes before "a".
        QVERIFY(wide.save(d.filePath(QStringLiteral("B.JPG"))));
        QImage tall(90, 160, QImage::Format_RGB32);
        tall.fill(Qt::blue);
        QVERIFY(tall.save(d.filePath(QStringLiteral("c.png"))));
        QVERIFY(writeFile(d.filePath(QStringLiteral("e.png")), "not a picture at all"));
        QVERIFY(writeFile(d.filePath(QStringLiteral("huge.png")), hugeClaim()));
        QVERIFY(writeFile(d.filePath(QStringLiteral(".hidden.png")), QByteArray()));
        // Real PNG data under a text name, which shows that listing goes by the suffix. The format
        // is named because save() can't derive it from ".txt".
        QVERIFY(wide.save(d.filePath(QStringLiteral("notes.txt")), "PNG"));
        // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would wait
        // for good.
        QCOMPARE(::mkfifo(QFile::encodeName(d.filePath(QStringLiteral("d.jpg"))).constData(), 0600),
                 0);
        // The link's target is its own name, so following it ends in an error from the system and
        // reaches no file.
        QCOMPARE(::symlink("loop.jpg",
                           QFile::encodeName(d.filePath(QStringLiteral("loop.jpg"))).constData()),
                 0);
        QVERIFY(d.mkdir(QStringLiteral("folder.png")));
    }

    void pictureTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        for (const char* name : {"a.jpg", "a.JPEG", "a.png", "a.heic", "a.webp", "a.gif", "a.TIFF"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        // The last suffix decides, so "a.jpg.part" is out, and "jpg" has no dot and thus no
        // suffix. "a.tif" is refused although "a.TIFF" above is accepted.
        for (const char* name : {"a.tif", "a.bmp", "a.txt", "jpg", "a.jpg.part"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void pictureTypes()
    {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        QCOMPARE(PhotoFrame::isPicture(name), picture);
    }

    void rules()
    {
        // In name order, wrapping around; shuffle draws from the given source.
        QCOMPARE(PhotoFrame::nextIndex(-1, 3, false, {}), 0);
        QCOMPARE(PhotoFrame::nextIndex(1, 3, false, {}), 2);
        QCOMPARE(PhotoFrame::nextIndex(2, 3, false, {}), 0);
        // Index 7 is left from a longer list: (7 + 1) mod 3 is 2, so the result is a valid index
        // whatever `current` was.
        QCOMPARE(PhotoFrame::nextIndex(7, 3, false, {}), 2); // a shrunken folder still wraps
        QCOMPARE(PhotoFrame::nextIndex(0, 3, true, [](int n) { return n - 1; }), 2);
        // With no pictures the answer is -1, even though the source offers 0; index 0 would point
        // into an empty list.
        QCOMPARE(PhotoFrame::nextIndex(0, 0, true, [](int) { return 0; }), -1);
        // The interval read as 5 s to a day.
        QCOMPARE(PhotoFrame::interval(1), 5.0);
        QCOMPARE(PhotoFrame::interval(100000), 86400.0);
        QCOMPARE(PhotoFrame::interval(60), 60.0);
        // Infinity is not cut to a day like other large numbers but falls back to 60 s.
        QCOMPARE(PhotoFrame::interval(qInf()), 60.0);
        QCOMPARE(PhotoFrame::thumbnailSide(QSizeF(280, 200), 2), 560);
        QCOMPARE(PhotoFrame::thumbnailSide(QSizeF(280, 200), 0), 560); // no screen: 2
        QCOMPARE(PhotoFrame::expandFolder(QStringLiteral("~/Pictures")),
                 QDir::homePath() + QStringLiteral("/Pictures"));
        QCOMPARE(PhotoFrame::expandFolder(QStringLiteral("/srv/~x")), QStringLiteral("/srv/~x"));
    }

    // Filling takes the larger of the two scales and fitting the smaller, and the result is
    // centred in the box. For 200 by 100 in a box of 100, filling uses scale 1 and starts at (100
    // - 200) / 2 = -50; fitting uses 0.5, giving a height of 50 with 25 free above and below.
    void placement_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<QRectF>("rect");
        const QRectF box(0, 0, 100, 100);
        QTest::newRow("wide fills, cropped at the sides")
            << QSizeF(200, 100) << false << QRectF(-50, 0, 200, 100);
        QTest::newRow("wide fits, bands above and below")
            << QSizeF(200, 100) << true << QRectF(0, 25, 100, 50);
        QTest::newRow("tall fills") << QSizeF(50, 100) << false << QRectF(0, -50, 100, 200);
        // The scales are 10 and 5; fitting takes 5, so the picture becomes 50 by 100 with 25 free
        // on either side.
        QTest::newRow("small fits by growing") << QSizeF(10, 20) << true << QRectF(25, 0, 50, 100);
    }
    void placement()
    {
        QFETCH(QSizeF, image);
        QFETCH(bool, fit);
        QFETCH(QRectF, rect);
        QCOMPARE(PhotoFrame::placement(image, QRectF(0, 0, 100, 100), fit), rect);
    }

    void listingSkipsWhatIsNotAPicture()
    {
        // Hidden files, other types, the FIFO, the link loop and a folder are left out; the
        // broken files are listed (they fail when loaded). Plain text order: capitals first.
        QCOMPARE(PhotoFrame::listPictures(m_folder),
                 (QStringList{"B.JPG", "a.png", "c.png", "e.png", "huge.png"}));
        QVERIFY(PhotoFrame::listPictures(QString()).isEmpty());
        QVERIFY(PhotoFrame::listPictures(m_dir.filePath(QStringLiteral("missing"))).isEmpty());
    }

    void loadingNeverBlocksOnOddFiles()
    {
        const QDir d(m_folder);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(PhotoFrame::loadThumbnail(d.filePath(QStringLiteral("d.jpg")), 100), std::nullopt);
        QCOMPARE(PhotoFrame::loadThumbnail(d.filePath(QStringLiteral("loop.jpg")), 100),
                 std::nullopt);
        QCOMPARE(PhotoFrame::loadThumbnail(d.filePath(QStringLiteral("e.png")), 100), std::nullopt);
        // 20000 by 20000 is 400 million pixels, about 1.6 GB at four bytes each. The load has to
        // give up on it and return nothing.
        QCOMPARE(PhotoFrame::loadThumbnail(d.filePath(QStringLiteral("huge.png")), 100),
                 std::nullopt);
        QCOMPARE(PhotoFrame::loadThumbnail(d.filePath(QStringLiteral("folder.png")), 100),
                 std::nullopt);
        // A FIFO opened for a blocking read would never return; this is a hang guard, not timing.
        QVERIFY(clock.elapsed() < 60000);
        // Decoded no larger than asked, proportions kept; a smaller picture is not enlarged.
        const auto a = PhotoFrame::loadThumbnail(d.filePath(QStringLiteral("a.png")), 100);
        QVERIFY(a);
        // 400 by 300 is scaled by a quarter so that the longer side is 100.
        QCOMPARE(a->size(), QSize(100, 75));
        const auto tiny = PhotoFrame::loadThumbnail(d.filePath(QStringLiteral("a.png")), 1);
        QVERIFY(tiny);
        // At side 1 the height would be 0.75. It has to come out as 1, since a picture with a zero
        // side is a null image.
        QCOMPARE(tiny->size(), QSize(1, 1));
        const auto c = PhotoFrame::loadThumbnail(d.filePath(QStringLiteral("c.png")), 1000);
        QVERIFY(c);
        QCOMPARE(c->size(), QSize(90, 160));
    }

    // Feeds each result's index back in as the current one. The broken files still report their
    // name and index, with a null image, so the walk gets past them; the sixth step over five
    // names wraps round to the first.
    void stepsInNameOrderPastBrokenFiles()
    {
        PhotoLoader loader;
        QStringList names;
        QList<bool> decoded;
        int current = -1;
        for (int i = 0; i < 6; ++i) {
            const PhotoLoader::Result r = step(loader, current);
            QCOMPARE(r.count, 5);
            names.append(r.name);
            decoded.append(!r.image.isNull());
            current = r.index;
        }
        QCOMPARE(names, (QStringList{"B.JPG", "a.png", "c.png", "e.png", "huge.png", "B.JPG"}));
        QCOMPARE(decoded, (QList<bool>{true, true, true, false, false, true}));
        // One step at a time.
        QVERIFY(loader.start({m_folder, -1, false, 10}));
        QVERIFY(!loader.start({m_folder, -1, false, 10}));
        // Waits for the accepted step to end before the loader goes out of scope.
        QTRY_VERIFY(!loader.isBusy());
    }

    void fiftyThousandFiles()
    {
        QTemporaryDir many;
        // The files are made in falling order, p49999 first, so a listing that kept the order of
        // creation would fail. Five padded digits make text order equal number order, and empty
        // files are enough because listing doesn't decode.
        for (int i = 0; i < 50000; ++i)
            QVERIFY(writeFile(
                many.filePath(QStringLiteral("p%1.jpg").arg(49999 - i, 5, 10, QLatin1Char('0'))),
                QByteArray()));
        const QStringList names = PhotoFrame::listPictures(many.path());
        QCOMPARE(names.size(), 50000);
        QCOMPARE(names.first(), QStringLiteral("p00000.jpg"));
        QCOMPARE(names.last(), QStringLiteral("p49999.jpg"));
    }

    void viewShowsPicturesOnlyWhileOnScreen()
    {
        const auto model = photoModel(m_folder, false);
        PhotoView view(model);
        view.resize(280, 200);
        QVERIFY(!view.isRunning());
        view.show();
        QVERIFY(view.isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(view.shownName(), QStringLiteral("B.JPG"), 20000);
        // Decoded for the screen's pixels: the widget's longest side times the pixel ratio.
        const int side =
            PhotoFrame::thumbnailSide(QSizeF(280, 200), view.screen()->devicePixelRatio());
        // The picture is 400 wide and is not enlarged. At pixel ratio 1 the side is 280 and so is
        // the width; at ratio 2 the side is 560 and the width stays 400.
        QCOMPARE(view.image().width(), std::min(400, side));
        model->setVisible(false);
        QVERIFY(!view.isRunning());
        const int steps = view.loader().steps();
        // A new folder while covered changes nothing until the widget is seen again.
        model->setText(QStringLiteral("folder"), QString());
        QVERIFY(!view.loader().isBusy());
        QCOMPARE(view.loader().steps(), steps);
        model->setVisible(true);
        QVERIFY(view.isRunning());
        // One step more, not two: the folder change made while covered and the return to the
        // screen together cost a single step.
        QTRY_COMPARE(view.loader().steps(), steps + 1);
        // An empty folder setting leaves the last picture.
        QCOMPARE(view.shownName(), QStringLiteral("B.JPG"));
    }

    void coveredFrameWithoutPictureKeepsLooking()
    {
        QTemporaryDir empty;
        const auto model = photoModel(empty.path(), false); // every 5 s
        PhotoView view(model);
        view.resize(280, 200);
        view.show();
        // Both conditions are needed: the loader is also idle before its first step, and a step
        // that has been counted may still be running.
        QTRY_VERIFY_WITH_TIMEOUT(view.loader().steps() >= 1 && !view.loader().isBusy(), 10000);
        QVERIFY(view.image().isNull());
        model->setVisible(false); // covered, with nothing to show
        QVERIFY(view.isRunning());
        QImage picture(120, 90, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(empty.filePath(QStringLiteral("first.png"))));
        // The file was added after the first look, so a later step has to find it. The 20 s leave
        // room for several rounds of 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(view.shownName(), QStringLiteral("first.png"), 20000);
        // Something shown now: covered, it rests.
        QVERIFY(!view.isRunning());
    }

    void settingsChangedDuringAStepTakeEffectAtOnce()
    {
        // The first step lists a missing folder; the folder chosen meanwhile is shown without
        // waiting for the hour-long interval.
        const auto model = photoModel(m_dir.filePath(QStringLiteral("missing")), false);
        model->setNumber(QStringLiteral("interval"), 3600);
        PhotoView view(model);
        view.resize(280, 200);
        view.show();
        // Makes sure the first step is still under way when the folder changes; without that the
        // test would prove nothing about a change during a step.
        QVERIFY(view.loader().isBusy());
        model->setText(QStringLiteral("folder"), m_folder);
        QTRY_COMPARE_WITH_TIMEOUT(view.shownName(), QStringLiteral("B.JPG"), 20000);
    }
};

QTEST_MAIN(PhotoWidgetTest)
#include "tst_photowidget.moc"
