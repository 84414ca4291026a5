/*
 * Checks that files are read only when they are regular ones within a size limit, and that
 * pictures are decoded by their content and not by their suffix. One temporary folder, filled
 * before the first test, holds plain files, a FIFO, a folder and links to files and devices, and
 * the tests share it and add their pictures to it. Reads that could block on a FIFO run between
 * the making of a watchdog and its finish(), and results are compared after that. The test that
 * watches which image plugins get loaded depends on running before the others that decode
 * pictures.
 */
#include "FifoWatchdog.h"
#include "RegularFile.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Succeeds when the file opens and takes the full length of the data. The file is closed on
// return, so a caller can read it back at once.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// The target is stored as given, and a relative one is resolved from the folder that holds the
// link, not from the working directory. So "ten" works for a link placed beside that file.
bool makeLink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
           0;
}
} // namespace

class TestRegularFile final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase() and then handed to the watchdog in reads(), which has to know the
    // FIFO it guards.
    QString m_fifo;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Runs once before the tests. If a check fails here, Qt Test runs none of them, so they can
    // rely on these entries being there.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_fifo = path(u"x.desktop"_qs);
        QVERIFY(makeFifo(m_fifo));
        QVERIFY(writeFile(path(u"ten"_qs), "0123456789"));
        QVERIFY(writeFile(path(u"empty"_qs), {}));
        QVERIFY(QDir().mkdir(path(u"folder"_qs)));
        QVERIFY(makeLink(u"ten"_qs, path(u"link to ten"_qs)));
        QVERIFY(makeLink(m_fifo, path(u"link to fifo"_qs)));
        // The suffixes of these two device links look like a picture and a desktop entry, so a
        // name alone cannot get them refused.
        QVERIFY(makeLink(u"/dev/zero"_qs, path(u"zero.png"_qs)));
        QVERIFY(makeLink(u"/dev/null"_qs, path(u"null.desktop"_qs)));
    }

    // What is read and what is refused, with a watchdog on the FIFO: a read that would wait
    // for a writer fails the test rather than hanging it.
    void reads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QByteArray>("whole"); // what read() gives
        QTest::addColumn<QByteArray>("head");  // what readHead() gives
        QTest::newRow("regular") << u"ten"_qs << qint64(100) << true << QByteArray("0123456789")
                                 << QByteArray("0123456789");
        // The limit is inclusive: ten bytes pass with a limit of 10.
        QTest::newRow("exactly the limit") << u"ten"_qs << qint64(10) << true
                                           << QByteArray("0123456789") << QByteArray("0123456789");
        // With a limit of 9 the ten bytes are refused as a whole, while the head still gives the
        // first nine, "012345678".
        QTest::newRow("one byte over")
            << u"ten"_qs << qint64(9) << false << QByteArray() << QByteArray("012345678");
        // An empty regular file is a successful read of nothing, which differs from a refusal.
        QTest::newRow("empty file")
            << u"empty"_qs << qint64(10) << true << QByteArray("") << QByteArray("");
        QTest::newRow("link to a regular file")
            << u"link to ten"_qs << qint64(100) << true << QByteArray("0123456789")
            << QByteArray("0123456789");
        QTest::newRow("fifo") << u"x.desktop"_qs << qint64(100) << false << QByteArray()
                              << QByteArray();
        QTest::newRow("link to a fifo")
            << u"link to fifo"_qs << qint64(100) << false << QByteArray() << QByteArray();
        // This device never reports an end, so a head read that skipped the file type check would
        // come back with 100 zero bytes instead of nothing.
        QTest::newRow("endless device")
            << u"zero.png"_qs << qint64(100) << false << QByteArray() << QByteArray();
        // Reading this device gives no bytes, just as the empty file does, so it is the expected
        // refusal that tells the two rows apart.
        QTest::newRow("empty device")
            << u"null.desktop"_qs << qint64(100) << false << QByteArray() << QByteArray();
        QTest::newRow("folder") << u"folder"_qs << qint64(100) << false << QByteArray()
                                << QByteArray();
        QTest::newRow("missing") << u"missing"_qs << qint64(100) << false << QByteArray()
                                 << QByteArray();
    }
    void reads()
    {
        QFETCH(QString, name);
        QFETCH(qint64, limit);
        QFETCH(bool, read);
        QFETCH(QByteArray, whole);
        QFETCH(QByteArray, head);
        // Has to be in place before the first read below, as any of the three could be the one
        // that waits on the FIFO.
        FifoWatchdog watchdog({m_fifo});
        const auto byPath = RegularFile::read(path(name), limit);
        const auto prefix = RegularFile::readHead(path(name), limit);
        // readAt() looks the name up in an open folder, so the same rows are tried through a
        // descriptor as well as through a full path. The descriptor is closed before the next
        // check, since a failing check returns from the test.
        const int dirFd =
            ::open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(dirFd >= 0);
        const auto inFolder = RegularFile::readAt(dirFd, name, limit);
        ::close(dirFd);
        QVERIFY2(watchdog.finish(), "a read waited on the FIFO");

        QCOMPARE(bool(byPath), read);
        // A refusal becomes an empty array here and compares equal to an empty file's content, so
        // the separate check of bool(byPath) is needed as well.
        QCOMPARE(byPath.value_or(QByteArray()), whole);
        QCOMPARE(bool(inFolder), read);
        QCOMPARE(inFolder.value_or(QByteArray()), whole);
        // The head refuses what is not a regular file too, never a large one.
        QCOMPARE(prefix.value_or(QByteArray()), head);
        // A head is expected wherever the whole read succeeds, and also for "one byte over", the
        // one row on the file "ten" with read set to false.
        QCOMPARE(bool(prefix), read || name == u"ten"_qs);
    }

    // A picture with a known signature loads its own decoder only, never every image plugin
    // (runs before any test here makes Qt guess a format).
    void pictureLoadsOnlyItsDecoder()
    {
        // Made by another program: Qt's own writer would load plugins in this process.
        for (const QString& name : {u"red.jpeg"_qs, u"red.gif"_qs}) {
            // The prefix makes convert write that format whatever the suffix says: red.gif holds a
            // PNG and red.jpeg a JPEG.
            const QString format = name == u"red.gif"_qs ? u"png:"_qs : u"jpeg:"_qs;
            QCOMPARE(QProcess::execute(u"convert"_qs, {u"-size"_qs, u"8x4"_qs, u"xc:red"_qs,
                                                      format + path(name)}),
                     0);
        }
        // The maps file lists the files mapped into this process, shared libraries included, so a
        // loaded plugin shows up by its path. If it cannot be opened the result is empty, which
        // the later check for the JPEG plugin would catch.
        const auto mapped = [] {
            QFile maps(u"/proc/self/maps"_qs);
            return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
        };
        // A picture named like another kind: PNG is Qt's own, no plugin at all.
        const auto png = RegularFile::readImage(path(u"red.gif"_qs), RegularFile::pictureLimit);
        QVERIFY(png);
        QCOMPARE(png->size(), QSize(8, 4));
        // This has to come before the JPEG is read, because that read maps a plugin from the same
        // folder and the check would then fail.
        QVERIFY2(!mapped().contains("imageformats/"), "a PNG loaded an image plugin");
        QVERIFY(RegularFile::readImage(path(u"red.jpeg"_qs), RegularFile::pictureLimit));
        const QByteArray after = mapped();
        QVERIFY(after.contains("imageformats/libqjpeg.so"));
        // The name is also the failure message, so a failing run tells which plugin was loaded.
        for (const char* other : {"libqtiff.so", "libqwebp.so", "libqgif.so", "libqico.so"})
            QVERIFY2(!after.contains(other), other);
    }

    void imageFormats_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n....") << QByteArray("png");
        QTest::newRow("jpeg") << QByteArray("\xff\xd8\xff\xe0") << QByteArray("jpeg");
        QTest::newRow("gif") << QByteArray("GIF89a..") << QByteArray("gif");
        // The length is given because the literal holds zero bytes. Without it the array would end
        // at the first one and hold just "MM".
        QTest::newRow("tiff") << QByteArray("MM\0*\0\0", 6) << QByteArray("tiff");
        QTest::newRow("webp") << QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16) << QByteArray("webp");
        // WebP and WAVE files share the RIFF start and the four size bytes after it. The tag at
        // offset 8 tells them apart, so matching the first four bytes is not enough.
        QTest::newRow("riff, not webp") << QByteArray("RIFF\0\0\0\0WAVEfmt ", 16) << QByteArray();
        QTest::newRow("text") << QByteArray("not a picture") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }

    void imageFormats()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, format);
        QCOMPARE(RegularFile::imageFormatOf(head), format);
    }

    // Pictures decode from the bytes; a FIFO or device named like a picture gives nothing.
    void images()
    {
        QImage red(8, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(path(u"red.png"_qs)));
        // A picture whose suffix lies: the content decides.
        QVERIFY(QFile::copy(path(u"red.png"_qs), path(u"red.jpg"_qs)));
        // The watchdog below is given this FIFO, not m_fifo, because it is the one that
        // readImage() opens in this test.
        QVERIFY(makeFifo(path(u"pipe.png"_qs)));
        QVERIFY(writeFile(path(u"text.png"_qs), "not a picture"));

        FifoWatchdog watchdog({path(u"pipe.png"_qs)});
        const auto png = RegularFile::readImage(path(u"red.png"_qs), RegularFile::pictureLimit);
        const auto jpg = RegularFile::readImage(path(u"red.jpg"_qs), RegularFile::pictureLimit);
        QSize seenSize;
        // The callback gets the reader before the picture is decoded, so it can see the stored
        // size, 8 by 4, and ask for another, 4 by 2. Returning true lets the decoding go on.
        const auto scaled = RegularFile::readImage(path(u"red.png"_qs), RegularFile::pictureLimit,
                                                   [&](QImageReader& reader) {
                                                       seenSize = reader.size();
                                                       reader.setScaledSize(QSize(4, 2));
                                                       return true;
                                                   });
        // Returning false from the callback gives up the picture, though the file itself is fine.
        const auto refused = RegularFile::readImage(path(u"red.png"_qs), RegularFile::pictureLimit,
                                                    [](QImageReader&) { return false; });
        const auto pipe = RegularFile::readImage(path(u"pipe.png"_qs), RegularFile::pictureLimit);
        const auto text = RegularFile::readImage(path(u"text.png"_qs), RegularFile::pictureLimit);
        // The signature and header chunk of a PNG already take more than 10 bytes, so this file is
        // over the limit and must give no image, not a partly decoded one.
        const auto small = RegularFile::readImage(path(u"red.png"_qs), 10);
        QVERIFY2(watchdog.finish(), "an image read waited on the FIFO");

        QVERIFY(png);
        QCOMPARE(png->size(), QSize(8, 4));
        // A pixel is compared as well as the size, since an image of the right size could still
        // hold the wrong content.
        QCOMPARE(QColor(png->pixel(3, 2)), QColor(Qt::red));
        QVERIFY(jpg);
        QCOMPARE(jpg->size(), QSize(8, 4));
        QCOMPARE(seenSize, QSize(8, 4));
        QVERIFY(scaled);
        QCOMPARE(scaled->size(), QSize(4, 2));
        QVERIFY(!refused);
        QVERIFY(!pipe);
        QVERIFY(!text);
        QVERIFY(!small);
    }
};

QTEST_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
