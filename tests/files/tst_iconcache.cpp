/*
 * Exercises IconCache, which hands out file icons and thumbnails, and ThemeIconFiles, which finds
 * the PNG files of an icon theme. The helpers write small pictures of one colour, so a single
 * pixel tells which source a result came from. The thumbnail cache is redirected to a temporary
 * folder before the tests start, and tests that change the program-wide icon theme put it back
 * before they check anything. The test for image plugins has to stay first, because later ones
 * save and load pictures through Qt.
 */
#include "IconCache.h"
#include "ThemeIconFiles.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {
bool writeFile(const QString& path, const QByteArray& data = "x")
{
    // Parent folders are made first, so callers can name a path several levels deep.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QImage filled(int w, int h, Qt::GlobalColor colour)
{
    // A format without alpha: the colour stays opaque and compares equal to the plain QColor after
    // a trip through a PNG file.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The CRC that PNG requires, computed bit by bit: it starts with all bits set, handles the lowest
// bit first and is inverted at the end. A chunk with a wrong sum may be rejected by a PNG reader.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xffffffffu;
    for (char byte : data) {
        // The cast matters where char is signed: a byte from 0x80 up would otherwise be
        // sign-extended and disturb the upper 24 bits.
        crc ^= quint8(byte);
        // The mask replaces a branch: a low bit of 1 gives 0 - 1 = 0xffffffff and the polynomial
        // is applied, a low bit of 0 gives 0 and only the shift remains.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG with tEXt chunks written as the desktop's thumbnailers write them ("Thumb::MTime" as
// the key), placed right after the header chunk.
QByteArray pngWithText(const QImage& image, const QList<QPair<QByteArray, QByteArray>>& texts)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    QByteArray chunks;
    for (const auto& [key, value] : texts) {
        // A tEXt chunk holds the keyword, one zero byte and the value. The four type letters are
        // put in front here because the checksum covers them.
        const QByteArray body = "tEXt" + key + '\0' + value;
        QByteArray chunk;
        // The length field counts only the data, not the type. For "Thumb::MTime" with a value of
        // ten digits the body is 4 + 12 + 1 + 10 = 27 bytes and the length 23.
        const quint32 length = quint32(body.size() - 4);
        const quint32 crc = crc32(body);
        // PNG numbers are big-endian, so the highest byte goes first: 23 becomes 0, 0, 0, 23.
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.append(char((length >> shift) & 0xff));
        chunk.append(body);
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.append(char((crc >> shift) & 0xff));
        chunks.append(chunk);
    }
    // IHDR must be the first chunk, so the insertion point is 33: 8 bytes of signature, then 4 for
    // the length, 4 for the type, 13 of data and 4 for the checksum.
    png.insert(8 + 25, chunks); // signature, then the 25-byte IHDR chunk
    return png;
}

// Turns the callback interface into a plain return value by running the event loop until the
// callback has come. An empty result means either that there is no thumbnail or that 10 seconds
// went by.
std::optional<QImage> thumbnailOf(IconCache& cache, const QString& path, double size)
{
    bool finished = false;
    std::optional<QImage> out;
    QObject context;
    cache.thumbnail(QUrl::fromLocalFile(path), QFileInfo(path).lastModified(), size, &context,
                    [&](const std::optional<QImage>& image) {
                        out = image;
                        finished = true;
                    });
    if (!QTest::qWaitFor([&] { return finished; }, 10000))
        return std::nullopt;
    return out;
}
// Solid 16×16 red and 48×48 blue PNG files, written as bytes: saving a picture through Qt
// would load the image plugins this file checks are never loaded.
const QByteArray red16 = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR42mP4z8BAEmIY1TCqYfhqAACQ+f8B8u7oVwAA"
    "AABJRU5ErkJggg==");
const QByteArray blue48 = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAADAAAAAwCAIAAADYYG7QAAAANklEQVR42u3OQQ0AAAgAoetfWls4H2wEoJpnhISEhISE"
    "hISEhISEhISEhISEhISEhISEhITOLPAF93mLO63RAAAAAElFTkSuQmCC");

// On Linux this file lists everything mapped into the process, so a loaded plugin shows up by its
// path in an imageformats folder. If it cannot be opened the answer is false.
bool imagePluginLoaded()
{
    QFile maps(u"/proc/self/maps"_qs);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}
} // namespace

class TestIconCache final : public QObject {
    Q_OBJECT

    QTemporaryDir m_cacheHome;

private Q_SLOTS:
    // Called by Qt Test before the first test. m_cacheHome is a member, so the folder lasts until
    // the test object is destroyed.
    void initTestCase() { qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cacheHome.path())); }

    // Theme icons: the first theme in line holding the name gives all its PNG sizes (here the
    // inherited one for the folder), the nearest larger size is drawn, and no image plugin is
    // loaded for it (Qt's own theme engine loads every one installed). Runs first: a plugin
    // once loaded stays.
    void themeIconsDecodeOnlyPng()
    {
        // Without this starting condition the check at the end would say nothing about the icon
        // code.
        QVERIFY(!imagePluginLoaded());
        QTemporaryDir themes;
        const QString root = themes.path();
        QVERIFY(QDir(root).mkpath(u"one/16x16/mimetypes"_qs));
        QVERIFY(QDir(root).mkpath(u"one/48x48/mimetypes"_qs));
        QVERIFY(QDir(root).mkpath(u"two/48x48/places"_qs));
        QVERIFY(writeFile(root + u"/one/index.theme"_qs,
                          "[Icon Theme]\nName=One\nInherits=two\n"
                          "Directories=16x16/mimetypes,48x48/mimetypes\n\n"
                          "[16x16/mimetypes]\nSize=16\nType=Fixed\n\n"
                          "[48x48/mimetypes]\nSize=48\nType=Fixed\n"));
        // Only this theme has "folder", so finding that name from theme "one" requires following
        // its Inherits line.
        QVERIFY(writeFile(root + u"/two/index.theme"_qs,
                          "[Icon Theme]\nName=Two\nDirectories=48x48/places\n\n"
                          "[48x48/places]\nSize=48\n"));
        QVERIFY(writeFile(root + u"/one/16x16/mimetypes/text-plain.png"_qs, red16));
        QVERIFY(writeFile(root + u"/one/48x48/mimetypes/text-plain.png"_qs, blue48));
        QVERIFY(writeFile(root + u"/two/48x48/places/folder.png"_qs, blue48));

        const auto files = ThemeIconFiles::find(u"text-plain"_qs, u"one"_qs, {root});
        QCOMPARE(files.size(), 2);
        // The smallest file at least as large as the request wins: 10 takes 16 and 17 takes 48.
        // When none is large enough, as for 200, the largest is used.
        QCOMPARE(ThemeIconFiles::best(files, 10)->size, 16);
        QCOMPARE(ThemeIconFiles::best(files, 17)->size, 48);
        QCOMPARE(ThemeIconFiles::best(files, 200)->size, 48);
        QCOMPARE(ThemeIconFiles::find(u"folder"_qs, u"one"_qs, {root}).size(), 1);
        QVERIFY(ThemeIconFiles::find(u"missing"_qs, u"one"_qs, {root}).isEmpty());

        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString theme = QIcon::themeName();
        const QString fallbackTheme = QIcon::fallbackThemeName();
        QIcon::setThemeSearchPaths({root});
        QIcon::setThemeName(u"one"_qs);
        QIcon::setFallbackThemeName(u"none"_qs);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(u"a.txt"_qs)));
        QVERIFY(QDir(dir.path()).mkdir(u"Folder"_qs));
        IconCache cache;
        const QIcon text = cache.icon(QUrl::fromLocalFile(dir.filePath(u"a.txt"_qs)));
        const QIcon folder = cache.icon(QUrl::fromLocalFile(dir.filePath(u"Folder"_qs)));
        // Pixels are requested while the test theme is still set, since an icon may read its files
        // only when it is painted.
        const QImage small = text.pixmap(16, 16).toImage();
        const QImage large = text.pixmap(32, 32).toImage(); // the 48 file, scaled down
        const QImage folderImage = folder.pixmap(48, 48).toImage();
        const bool loaded = imagePluginLoaded();
        // Restored before the first check on the results: a failing QCOMPARE returns from the
        // function at once and would leave the test theme in place for the tests that follow.
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(theme);
        QIcon::setFallbackThemeName(fallbackTheme);
        QCOMPARE(small.size(), QSize(16, 16));
        QCOMPARE(small.pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(large.size(), QSize(32, 32));
        QCOMPARE(large.pixelColor(16, 16), QColor(Qt::blue));
        QCOMPARE(folderImage.pixelColor(24, 24), QColor(Qt::blue));
        QVERIFY(!loaded);
    }

    void keys()
    {
        // In UTC, so the time zone of the machine plays no part. The key cuts the size 64.9 down
        // to 64 and writes 1714550400250 ms as 1714550400.250, keeping the milliseconds.
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(1714550400250, Qt::UTC);
        QCOMPARE(IconCache::thumbnailKey(u"/d/a.png"_qs, when, 64.9),
                 u"/d/a.png|64|1714550400.250"_qs);
        // A file modified later gets another key, so its old thumbnail is not found again.
        QVERIFY(IconCache::thumbnailKey(u"/d/a.png"_qs, when.addSecs(1), 64) !=
                IconCache::thumbnailKey(u"/d/a.png"_qs, when, 64));
    }

    void icons()
    {
        QTemporaryDir dir;
        IconCache cache;
        QVERIFY(writeFile(dir.filePath(u"a.txt"_qs)));
        QVERIFY(QDir(dir.path()).mkdir(u"Folder"_qs));
        const QString iconFile = dir.filePath(u"blue.png"_qs);
        QVERIFY(filled(32, 32, Qt::blue).save(iconFile));
        QVERIFY(writeFile(dir.filePath(u"app.desktop"_qs),
                          "[Desktop Entry]\nName=App\nIcon=" + QFile::encodeName(iconFile) + "\n"));
        QVERIFY(!cache.icon(QUrl::fromLocalFile(dir.filePath(u"a.txt"_qs))).isNull());
        QVERIFY(!cache.icon(QUrl::fromLocalFile(dir.filePath(u"Folder"_qs))).isNull());
        // The desktop entry names its icon by absolute path; a blue centre shows that this picture
        // was used and not a file-type icon.
        const QIcon app = cache.icon(QUrl::fromLocalFile(dir.filePath(u"app.desktop"_qs)));
        QCOMPARE(app.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
        QCOMPARE(cache.count(), 3);
        cache.icon(QUrl::fromLocalFile(dir.filePath(u"a.txt"_qs)));
        QCOMPARE(cache.count(), 3); // a hit, not a new entry

        // None of these files exist, yet each lookup may take an entry. Without a limit the count
        // would reach 3 + 700 = 703; it has to stop at the capacity.
        for (int i = 0; i < 700; ++i)
            cache.icon(QUrl::fromLocalFile(dir.filePath(u"none-%1.txt"_qs.arg(i))));
        QCOMPARE(cache.count(), IconCache::capacity);
    }

    // Files and folders the icon theme has nothing for share one icon each: a copy per entry
    // kept pixmaps of its own, tens of megabytes once the cache was full.
    void fallbackShared()
    {
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString theme = QIcon::themeName();
        const QString fallbackTheme = QIcon::fallbackThemeName();
        QTemporaryDir noThemes;
        // An empty search path and theme names that do not exist make every theme lookup come up
        // empty, which forces the fallback icons.
        QIcon::setThemeSearchPaths({noThemes.path()});
        QIcon::setThemeName(u"none"_qs);
        QIcon::setFallbackThemeName(u"none"_qs);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(u"a.soak-one"_qs)));
        // Differs from the first file in both suffix and content, so a shared icon cannot be put
        // down to two files of the same kind.
        QVERIFY(writeFile(dir.filePath(u"b.soak-two"_qs), QByteArray(64, '\0')));
        QVERIFY(QDir(dir.path()).mkdir(u"One"_qs));
        QVERIFY(QDir(dir.path()).mkdir(u"Two"_qs));
        IconCache cache;
        const auto icon = [&](const char* name) {
            return cache.icon(QUrl::fromLocalFile(dir.filePath(QString::fromLatin1(name))));
        };
        const QIcon a = icon("a.soak-one"), b = icon("b.soak-two");
        const QIcon one = icon("One"), two = icon("Two");
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(theme);
        QIcon::setFallbackThemeName(fallbackTheme);
        QVERIFY(!a.isNull());
        QVERIFY(!one.isNull());
        // Copies of a QIcon have the same cacheKey as long as they share their data, so equal keys
        // mean one icon and not two that look alike. Files and folders must still differ.
        QCOMPARE(a.cacheKey(), b.cacheKey());
        QCOMPARE(one.cacheKey(), two.cacheKey());
        QVERIFY(a.cacheKey() != one.cacheKey());
        // Sharing concerns the icons, not the entries: four paths take four entries.
        QCOMPARE(cache.count(), 4);
    }

    // A decoded thumbnail keeps its proportions within size × scale and is cached.
    void decodedThumbnail()
    {
        QTemporaryDir dir;
        const QString image = dir.filePath(u"wide.png"_qs);
        QVERIFY(filled(400, 200, Qt::red).save(image));
        IconCache cache;
        // The size is in logical units. At a scale of 1 the 400×200 picture becomes 64×32, at 2 it
        // becomes 128×64.
        const int pixels = int(64 * IconCache::screenScale());
        const auto thumb = thumbnailOf(cache, image, 64);
        QVERIFY(thumb);
        QCOMPARE(thumb->size(), QSize(pixels, pixels / 2));
        QCOMPARE(thumb->pixelColor(2, 2), QColor(Qt::red));
        // Same file, time and size as the request above, so the result must already be in the
        // cache.
        QVERIFY(
            cache.cachedThumbnail(QUrl::fromLocalFile(image), QFileInfo(image).lastModified(), 64));
        // Small images are not enlarged.
        const QString small = dir.filePath(u"small.png"_qs);
        QVERIFY(filled(10, 5, Qt::red).save(small));
        QCOMPARE(thumbnailOf(cache, small, 64)->size(), QSize(10, 5));
    }

    // A current freedesktop thumbnail is used, its time in whole seconds or with a fraction; a
    // stale or unreadable one is not.
    void freedesktopCache_data()
    {
        // offset is added to the picture's real modification time in seconds and fraction is
        // appended as text. For a time of 1000, "next second" writes 1001.000001 and "not a
        // number" writes 1000.x.
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QByteArray>("fraction");
        QTest::addColumn<bool>("used");
        QTest::newRow("whole seconds") << qint64(0) << QByteArray() << true;
        QTest::newRow("with a fraction") << qint64(0) << QByteArray(".331743") << true;
        QTest::newRow("stale") << qint64(-100) << QByteArray() << false;
        QTest::newRow("stale with a fraction") << qint64(-100) << QByteArray(".5") << false;
        QTest::newRow("next second") << qint64(1) << QByteArray(".000001") << false;
        QTest::newRow("not a number") << qint64(0) << QByteArray(".x") << false;
    }

    void freedesktopCache()
    {
        QFETCH(qint64, offset);
        QFETCH(QByteArray, fraction);
        QFETCH(bool, used);
        QTemporaryDir dir;
        const QString image = dir.filePath(u"photo.png"_qs);
        // The picture is red and the prepared thumbnail green, so the colour of the result shows
        // whether the stored thumbnail was used or the picture decoded.
        QVERIFY(filled(300, 300, Qt::red).save(image));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(image).constData(), &st) == 0);
        const QString thumbPath = IconCache::freedesktopThumbnailPath(image, u"normal"_qs);
        QVERIFY(thumbPath.startsWith(m_cacheHome.path() + u"/thumbnails/normal/"_qs));
        QVERIFY(QDir().mkpath(QFileInfo(thumbPath).path()));
        const QByteArray mtime = QByteArray::number(qint64(st.st_mtim.tv_sec) + offset) + fraction;
        QVERIFY(writeFile(thumbPath,
                          pngWithText(filled(128, 128, Qt::green),
                                      {{"Thumb::URI", QUrl::fromLocalFile(image).toEncoded()},
                                       {"Thumb::MTime", mtime}})));
        // Confirms that Qt can read the hand-made chunk. Otherwise the rows that expect red would
        // pass merely because no time was found.
        QCOMPARE(QImage(thumbPath).text(u"Thumb::MTime"_qs), QString::fromLatin1(mtime));
        const auto thumbnail = IconCache::makeThumbnail(image, 64);
        QVERIFY(thumbnail);
        // The size is the same from either source, 128 or 300 pixels wide. makeThumbnail takes
        // pixels directly, with no screen scale applied.
        QCOMPARE(thumbnail->size(), QSize(64, 64));
        QCOMPARE(thumbnail->pixelColor(5, 5), used ? QColor(Qt::green) : QColor(Qt::red));
    }

    // No thumbnail for other files, and nothing is cached for them.
    void noThumbnail()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath(u"notes.txt"_qs);
        QVERIFY(writeFile(text, "not an image"));
        IconCache cache;
        bool finished = false;
        // Starts as true, so the check below passes only if the callback really reported an empty
        // result.
        bool gotImage = true;
        QObject context;
        cache.thumbnail(QUrl::fromLocalFile(text), QFileInfo(text).lastModified(), 64, &context,
                        [&](const std::optional<QImage>& image) {
                            gotImage = image.has_value();
                            finished = true;
                        });
        // Keeps the event loop running while it waits, so that the answer can be delivered.
        QTRY_VERIFY(finished);
        QVERIFY(!gotImage);
        QCOMPARE(cache.count(), 0);
        QVERIFY(!IconCache::makeThumbnail(dir.filePath(u"missing.png"_qs), 64));
    }
};

// Unlike the guiless variant this creates a GUI application, which QPixmap needs.
QTEST_MAIN(TestIconCache)
#include "tst_iconcache.moc"
