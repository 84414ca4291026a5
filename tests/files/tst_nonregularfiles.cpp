#include "../platform/FifoWatchdog.h"
#include "DirectoryListing.h"
#include "DirectoryModel.h"
#include "IconCache.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Files a folder holds that are not regular files: FIFOs where the program expects a ".hidden"
// list, a desktop entry, an icon or a picture. Each case runs under a watchdog that releases
// the FIFOs after a deadline, so a read that waits for a writer fails the test instead of
// hanging it.
namespace {
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

QStringList names(const QList<FileEntry>& entries)
{
    QStringList out;
    for (const FileEntry& e : entries)
        out << e.name;
    out.sort();
    return out;
}

QColor centre(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}
} // namespace

class TestNonRegularFiles final : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(u"cache"_qs)));
    }

    // A FIFO named ".hidden" hides nothing and holds up neither the listing nor the folder
    // worker that zones share.
    void hiddenListFifo()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(u".hidden"_qs);
        QVERIFY(makeFifo(fifo));
        QVERIFY(writeFile(dir.filePath(u"a.txt"_qs), "a"));
        {
            FifoWatchdog watchdog({fifo});
            const QList<FileEntry> entries = DirectoryListing::list(dir.path());
            QVERIFY2(watchdog.finish(), "the listing waited on the FIFO");
            QCOMPARE(names(entries), QStringList{u"a.txt"_qs});
        }
        FifoWatchdog watchdog({fifo});
        auto model = DirectoryModel::shared(dir.path());
        // Longer than the watchdog's deadline: a stalled worker is released and then loads.
        QTRY_VERIFY_WITH_TIMEOUT(model->loaded(), 15000);
        QVERIFY2(watchdog.finish(), "the folder worker waited on the FIFO");
        QCOMPARE(names(model->entries()), QStringList{u"a.txt"_qs});
    }

    // Desktop entries and the icons they name: a FIFO entry, or an entry whose icon is a
    // FIFO, gets the file-type icon at once, while a real icon file is still used.
    void desktopEntryIcons()
    {
        QTemporaryDir dir;
        QImage blue(16, 16, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        const QString iconFile = dir.filePath(u"blue.png"_qs);
        QVERIFY(blue.save(iconFile));
        const QString fifoEntry = dir.filePath(u"x.desktop"_qs);
        const QString fifoIcon = dir.filePath(u"pipe.png"_qs);
        QVERIFY(makeFifo(fifoEntry));
        QVERIFY(makeFifo(fifoIcon));
        QVERIFY(
            writeFile(dir.filePath(u"real.desktop"_qs),
                      "[Desktop Entry]\nName=Real\nIcon=" + QFile::encodeName(iconFile) + "\n"));
        QVERIFY(
            writeFile(dir.filePath(u"piped.desktop"_qs),
                      "[Desktop Entry]\nName=Piped\nIcon=" + QFile::encodeName(fifoIcon) + "\n"));

        IconCache cache;
        FifoWatchdog watchdog({fifoEntry, fifoIcon});
        const QIcon real = cache.icon(QUrl::fromLocalFile(dir.filePath(u"real.desktop"_qs)));
        const QIcon entry = cache.icon(QUrl::fromLocalFile(fifoEntry));
        const QIcon piped = cache.icon(QUrl::fromLocalFile(dir.filePath(u"piped.desktop"_qs)));
        // Painting asks for pixels: an icon made from the FIFO's path would open it now.
        const QColor realColour = centre(real);
        const QColor entryColour = centre(entry);
        const QColor pipedColour = centre(piped);
        QVERIFY2(watchdog.finish(), "an icon waited on a FIFO");

        QCOMPARE(realColour, QColor(Qt::blue));
        QVERIFY(!entry.isNull());
        QVERIFY(!piped.isNull());
        QVERIFY(entryColour != QColor(Qt::blue));
        QVERIFY(pipedColour != QColor(Qt::blue));
    }

    // A FIFO named like a picture gets no thumbnail, and at once.
    void pictureFifo()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(u"photo.jpg"_qs);
        QVERIFY(makeFifo(fifo));
        FifoWatchdog watchdog({fifo});
        const auto thumbnail = IconCache::makeThumbnail(fifo, 64);
        QVERIFY2(watchdog.finish(), "the thumbnail waited on the FIFO");
        QVERIFY(!thumbnail);
    }
};

QTEST_MAIN(TestNonRegularFiles)
#include "tst_nonregularfiles.moc"
