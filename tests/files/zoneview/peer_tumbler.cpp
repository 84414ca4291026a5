// The real thumbnailer (tumbler, activated on the private bus of scripts/with-desktop): a PDF,
// which Tessaly cannot decode itself, gets its thumbnail from tumbler through the loader, and
// the cache entry tumbler wrote (its time with a fraction of a second) counts as current.
#include "IconCache.h"
#include "ThumbnailLoader.h"

#include <QDBusConnection>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

class PeerTumbler final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pdfThumbnailFromTumbler()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        {
            QPdfWriter writer(pdf);
            QPainter painter(&writer);
            painter.fillRect(QRect(QPoint(0, 0), QSize(writer.width(), writer.height())),
                             QColor(220, 0, 0));
        }
        const QFileInfo info(pdf);
        QVERIFY(info.size() > 0);
        FileEntry entry;
        entry.url = QUrl::fromLocalFile(pdf);
        entry.name = info.fileName();
        entry.modified = info.lastModified().toUTC();
        entry.size = info.size();

        ThumbnailLoader loader(QDBusConnection::sessionBus());
        std::optional<QImage> thumbnail;
        bool done = false;
        loader.request(entry, 44, nullptr, [&](const std::optional<QImage>& image) {
            thumbnail = image;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QCOMPARE(loader.thumbnailerRequests(), 1);
        QVERIFY2(thumbnail.has_value(), "no thumbnail for the PDF");
        const QColor middle = thumbnail->pixelColor(thumbnail->width() / 2,
                                                    thumbnail->height() / 2);
        QVERIFY2(middle.red() > 180 && middle.green() < 60 && middle.blue() < 60,
                 qPrintable(middle.name()));

        // What tumbler wrote: the file's time with a fraction, as it writes it.
        const QImage cached(IconCache::freedesktopThumbnailPath(pdf, QStringLiteral("normal")));
        QVERIFY(!cached.isNull());
        QVERIFY2(cached.text(QStringLiteral("Thumb::MTime")).contains(QLatin1Char('.')),
                 qPrintable(cached.text(QStringLiteral("Thumb::MTime"))));
    }
};

QTEST_MAIN(PeerTumbler)
#include "peer_tumbler.moc"
