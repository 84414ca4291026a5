// Runs on a private session bus (dbus-run-session): thumbnails from the freedesktop cache,
// from the desktop's thumbnailer over D-Bus, and decoded here when neither has one.
#include "IconCache.h"
#include "ThumbnailLoader.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
bool writeFile(const QString& path, const QByteArray& data = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

FileEntry entryFor(const QString& path)
{
    const QFileInfo info(path);
    FileEntry e;
    e.url = QUrl::fromLocalFile(path);
    e.name = info.fileName();
    e.modified = info.lastModified().toUTC();
    e.size = info.size();
    return e;
}

// A thumbnail as the freedesktop cache holds it, made from the file as it is now unless told
// another time.
bool writeThumbnail(const QString& file, const QString& flavor, const QColor& colour,
                    std::optional<qint64> mtime = std::nullopt)
{
    QImage image(128, 96, QImage::Format_ARGB32);
    image.fill(colour);
    image.setText(u"Thumb::URI"_qs, QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded()));
    image.setText(u"Thumb::MTime"_qs, QString::number(mtime.value_or(
                                          QFileInfo(file).lastModified().toSecsSinceEpoch())));
    const QString path = IconCache::freedesktopThumbnailPath(file, flavor);
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path);
}

std::optional<QImage> load(ThumbnailLoader& loader, const FileEntry& entry, double size)
{
    std::optional<QImage> result;
    bool done = false;
    loader.request(entry, size, nullptr, [&](const std::optional<QImage>& image) {
        result = image;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        QTest::qFail("the thumbnail was never delivered", __FILE__, __LINE__);
    return result;
}
} // namespace

/// A stand-in for the desktop's thumbnailer: it writes a green thumbnail into the cache for
/// videos and reports an error for everything else.
class FakeThumbnailer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.thumbnails.Thumbnailer1")

public:
    QStringList flavors;
    QStringList mimeTypes;
    QStringList uris;

public Q_SLOTS:
    uint Queue(const QStringList& queued, const QStringList& mimes, const QString& flavor,
               const QString&, uint)
    {
        const uint handle = ++m_handle;
        flavors << flavor;
        mimeTypes << mimes;
        uris << queued;
        QTimer::singleShot(20, this, [this, handle, queued, flavor] {
            QStringList ready;
            QStringList failed;
            for (const QString& uri : queued) {
                const QString path = QUrl(uri).toLocalFile();
                if (path.endsWith(u".mp4"_qs) && writeThumbnail(path, flavor, Qt::green))
                    ready << uri;
                else
                    failed << uri;
            }
            if (!ready.isEmpty())
                Q_EMIT Ready(handle, ready);
            if (!failed.isEmpty())
                Q_EMIT Error(handle, failed, 1, u"unsupported"_qs);
            Q_EMIT Finished(handle);
        });
        return handle;
    }

Q_SIGNALS:
    void Ready(uint handle, const QStringList& uris);
    void Error(uint handle, const QStringList& uris, int code, const QString& message);
    void Finished(uint handle);

private:
    uint m_handle = 0;
};

class TestThumbnails final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(u"files/"_qs + name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache"_qs)));
    }

    void thumbnailerMakesWhatTheCacheLacks()
    {
        // The thumbnailer has its own connection, as it would be another program.
        QDBusConnection peer =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"thumbnailer"_qs);
        FakeThumbnailer fake;
        QVERIFY(peer.registerObject(u"/org/freedesktop/thumbnails/Thumbnailer1"_qs, &fake,
                                    QDBusConnection::ExportAllSlots |
                                        QDBusConnection::ExportAllSignals));
        QVERIFY(peer.registerService(u"org.freedesktop.thumbnails.Thumbnailer1"_qs));

        ThumbnailLoader loader(QDBusConnection::sessionBus());

        // A video: asked of the thumbnailer, then read from the cache it filled.
        const QString video = path(u"clip one.mp4"_qs);
        QVERIFY(writeFile(video));
        const auto thumb = load(loader, entryFor(video), 44);
        QVERIFY(thumb.has_value());
        QCOMPARE(thumb->pixelColor(thumb->width() / 2, thumb->height() / 2), QColor(Qt::green));
        QCOMPARE(loader.thumbnailerRequests(), 1);
        QCOMPARE(fake.flavors, QStringList{u"normal"_qs});
        QCOMPARE(fake.mimeTypes, QStringList{u"video/mp4"_qs});
        QCOMPARE(fake.uris,
                 QStringList{QString::fromLatin1(QUrl::fromLocalFile(video).toEncoded())});
        // Kept in memory: no second request.
        QVERIFY(loader.cached(entryFor(video), 44).has_value());
        QVERIFY(load(loader, entryFor(video), 44).has_value());
        QCOMPARE(loader.thumbnailerRequests(), 1);

        // A current cache entry is used as it is.
        const QString pdf = path(u"report.pdf"_qs);
        QVERIFY(writeFile(pdf));
        QVERIFY(writeThumbnail(pdf, u"normal"_qs, Qt::blue));
        const auto cached = load(loader, entryFor(pdf), 44);
        QVERIFY(cached.has_value());
        QCOMPARE(cached->pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(loader.thumbnailerRequests(), 1);

        // A stale one (made from an older version of the file) is not; the thumbnailer cannot
        // make a PDF here, so there is none.
        const QString old = path(u"old.pdf"_qs);
        QVERIFY(writeFile(old));
        QVERIFY(writeThumbnail(old, u"normal"_qs, Qt::blue, 12345));
        QCOMPARE(load(loader, entryFor(old), 44), std::nullopt);
        QCOMPARE(loader.thumbnailerRequests(), 2);

        // A picture the thumbnailer refuses is decoded here.
        const QString png = path(u"picture.png"_qs);
        QImage red(300, 200, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(png));
        const auto decoded = load(loader, entryFor(png), 60);
        QVERIFY(decoded.has_value());
        QCOMPARE(decoded->width(), 60);
        QCOMPARE(decoded->pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(loader.thumbnailerRequests(), 3);
        QCOMPARE(fake.flavors.last(), u"normal"_qs);

        // Several requests for one file share one job.
        const QString video2 = path(u"clip two.mp4"_qs);
        QVERIFY(writeFile(video2));
        int delivered = 0;
        for (int i = 0; i < 3; ++i)
            loader.request(entryFor(video2), 44, nullptr,
                           [&](const std::optional<QImage>& image) { delivered += image ? 1 : 0; });
        QTRY_COMPARE_WITH_TIMEOUT(delivered, 3, 10000);
        QCOMPARE(loader.thumbnailerRequests(), 4);

        // A request whose context is gone delivers nothing.
        const QString video3 = path(u"clip three.mp4"_qs);
        QVERIFY(writeFile(video3));
        bool called = false;
        {
            QObject context;
            loader.request(entryFor(video3), 44, &context,
                           [&](const std::optional<QImage>&) { called = true; });
        }
        QTRY_COMPARE_WITH_TIMEOUT(loader.pending(), 0, 10000);
        QVERIFY(!called);

        QVERIFY(peer.unregisterService(u"org.freedesktop.thumbnails.Thumbnailer1"_qs));
        QDBusConnection::disconnectFromBus(u"thumbnailer"_qs);
    }

    // Two sizes of one file asked for at once: each is a job of its own, and both arrive.
    void twoSizesOfOneFileAtOnce()
    {
        QDBusConnection peer =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"thumbnailer2"_qs);
        FakeThumbnailer fake;
        QVERIFY(peer.registerObject(u"/org/freedesktop/thumbnails/Thumbnailer1"_qs, &fake,
                                    QDBusConnection::ExportAllSlots |
                                        QDBusConnection::ExportAllSignals));
        QVERIFY(peer.registerService(u"org.freedesktop.thumbnails.Thumbnailer1"_qs));
        const auto gone = qScopeGuard([&peer] {
            peer.unregisterService(u"org.freedesktop.thumbnails.Thumbnailer1"_qs);
            QDBusConnection::disconnectFromBus(u"thumbnailer2"_qs);
        });
        ThumbnailLoader loader(QDBusConnection::sessionBus());
        const QString video = path(u"two sizes.mp4"_qs);
        QVERIFY(writeFile(video));
        QList<double> delivered;
        for (const double size : {44.0, 200.0})
            loader.request(entryFor(video), size, nullptr,
                           [&delivered, size](const std::optional<QImage>& image) {
                               if (image)
                                   delivered << size;
                           });
        // Well within the thumbnailer's time limit, after which a stranded job would be lost.
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 2, ThumbnailLoader::thumbnailerTimeoutMs / 2);
        QCOMPARE(loader.pending(), 0);
        QCOMPARE(loader.thumbnailerRequests(), 2);
        QStringList flavors = fake.flavors;
        flavors.sort();
        QCOMPARE(flavors, (QStringList{u"large"_qs, u"normal"_qs}));
    }

    void withoutThumbnailerPicturesAreDecoded()
    {
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            u"org.freedesktop.thumbnails.Thumbnailer1"_qs));
        ThumbnailLoader loader(QDBusConnection::sessionBus());
        const QString video = path(u"lonely.mp4"_qs);
        QVERIFY(writeFile(video));
        QCOMPARE(load(loader, entryFor(video), 44), std::nullopt);
        const QString png = path(u"alone.png"_qs);
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        QVERIFY(image.save(png));
        const auto decoded = load(loader, entryFor(png), 44);
        QVERIFY(decoded.has_value());
        QCOMPARE(decoded->size(), QSize(20, 10)); // never scaled up
        QCOMPARE(loader.thumbnailerRequests(), 0);
        // A file that is not there: nothing, and no crash.
        QCOMPARE(load(loader, entryFor(path(u"gone.png"_qs)), 44), std::nullopt);
    }
};

QTEST_MAIN(TestThumbnails)
#include "bus_thumbnails.moc"
