#include "DirectoryListing.h"
#include "DirectoryModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
bool writeFile(const QString& path, const QByteArray& data = "x")
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QStringList names(const QList<FileEntry>& entries)
{
    QStringList out;
    for (const FileEntry& e : entries)
        out << e.name;
    out.sort();
    return out;
}

// Kernel watches held by this process, over all its inotify instances.
int openInotifyWatches()
{
    int count = 0;
    const QDir fds(u"/proc/self/fd"_qs);
    for (const QString& fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[256] = {};
        const QByteArray p = QFile::encodeName(fds.filePath(fd));
        const ssize_t n = ::readlink(p.constData(), target, sizeof target - 1);
        if (n <= 0 || !QByteArray(target, n).contains("inotify"))
            continue;
        QFile info(u"/proc/self/fdinfo/"_qs + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n'))
            count += line.startsWith("inotify wd:") ? 1 : 0;
    }
    return count;
}

// Waits until a model just made has loaded, watches, and the listing its opened watch started
// is through: the first listing and that one are both published. `published` must have been
// made before the event loop ran.
bool settle(DirectoryModel& model, const QSignalSpy& published)
{
    return QTest::qWaitFor(
        [&] { return model.loaded() && model.isWatching() && published.count() >= 2; }, 5000);
}
} // namespace

class TestDirectoryModel final : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
    }

    void listingAttributes()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(u"a.txt"_qs), "hello"));
        QVERIFY(writeFile(dir.filePath(u".hidden-dot"_qs)));
        QVERIFY(writeFile(dir.filePath(u"listed-in-hidden"_qs)));
        QVERIFY(writeFile(dir.filePath(u".hidden"_qs), "listed-in-hidden\n"));
        QVERIFY(QDir(dir.path()).mkpath(u"Photos.app/Contents"_qs));
        QVERIFY(QDir(dir.path()).mkdir(u"Folder"_qs));
        QVERIFY(writeFile(dir.filePath(u"Folder/inner.txt"_qs)));
        QVERIFY(QFile::link(dir.filePath(u"Folder"_qs), dir.filePath(u"link to folder"_qs)));
        QVERIFY(QFile::link(dir.filePath(u"nowhere"_qs), dir.filePath(u"dangling"_qs)));

        const QList<FileEntry> entries = DirectoryListing::list(dir.path());
        QCOMPARE(names(entries), (QStringList{u"Folder"_qs, u"Photos.app"_qs, u"a.txt"_qs,
                                              u"dangling"_qs, u"link to folder"_qs}));
        for (const FileEntry& e : entries) {
            QCOMPARE(e.url, QUrl::fromLocalFile(dir.filePath(e.name)));
            if (e.name == u"a.txt"_qs) {
                QCOMPARE(e.size, 5);
                QVERIFY(!e.isDirectory);
                QCOMPARE(e.modified, QFileInfo(dir.filePath(e.name)).lastModified().toUTC());
            } else if (e.name == u"Photos.app"_qs) {
                QVERIFY(e.isDirectory && e.isPackage);
                QCOMPARE(e.size, 0);
            } else if (e.name == u"Folder"_qs || e.name == u"link to folder"_qs) {
                QVERIFY(e.isDirectory && !e.isPackage);
                QCOMPARE(e.size, 0);
            } else if (e.name == u"dangling"_qs) {
                QVERIFY(!e.isDirectory);
            }
        }
        QVERIFY(DirectoryListing::list(dir.filePath(u"missing"_qs)).isEmpty());
        QVERIFY(DirectoryListing::list(dir.filePath(u"a.txt"_qs)).isEmpty());
    }

    void sharedByPath()
    {
        QVERIFY(QDir(m_home.path()).mkpath(u"Desktop"_qs));
        auto a = DirectoryModel::shared(u"~/Desktop"_qs);
        auto b = DirectoryModel::shared(m_home.path() + u"/Desktop/"_qs);
        auto c = DirectoryModel::shared(m_home.path() + u"/./Desktop"_qs);
        QCOMPARE(a.get(), b.get());
        QCOMPARE(a.get(), c.get());
        QCOMPARE(a->path(), m_home.path() + u"/Desktop"_qs);
        // Once every holder lets go, the next request makes a fresh model.
        std::weak_ptr<DirectoryModel> weak = a;
        a.reset();
        b.reset();
        c.reset();
        QVERIFY(weak.expired());
        auto d = DirectoryModel::shared(u"~/Desktop"_qs);
        QVERIFY(d);
    }

    // Ten files written in quick succession publish one listing.
    void burstPublishesOnce()
    {
        QTemporaryDir dir;
        auto model = DirectoryModel::shared(dir.path());
        QSignalSpy loaded(model.get(), &DirectoryModel::loadedChanged);
        QSignalSpy published(model.get(), &DirectoryModel::listingPublished);
        QVERIFY(settle(*model, published));
        QCOMPARE(loaded.count(), 1);
        QVERIFY(model->entries().isEmpty());
        QSignalSpy changed(model.get(), &DirectoryModel::entriesChanged);
        for (int i = 0; i < 10; ++i)
            QVERIFY(writeFile(dir.filePath(u"file %1.txt"_qs.arg(i))));
        QTRY_COMPARE_WITH_TIMEOUT(model->entries().size(), 10, 3000);
        // Listings are published in order: a burst split over two would have notified twice
        // before the full one arrived.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(loaded.count(), 1);

        // A change that leaves the listing as it was (a file created and removed) is listed
        // again but notifies nobody.
        published.clear();
        QVERIFY(writeFile(dir.filePath(u"tmp"_qs)));
        QVERIFY(QFile::remove(dir.filePath(u"tmp"_qs)));
        QVERIFY(published.wait(3000));
        QCOMPARE(changed.count(), 1);

        // A rename is seen.
        QVERIFY(QFile::rename(dir.filePath(u"file 0.txt"_qs), dir.filePath(u"renamed.txt"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(names(model->entries()).contains(u"renamed.txt"_qs), 3000);
        QCOMPARE(changed.count(), 2);
    }

    // A folder that does not exist lists nothing, is loaded, and is picked up within about
    // five seconds of being created.
    void missingFolderAppears()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"later"_qs);
        auto model = DirectoryModel::shared(path);
        QTRY_VERIFY_WITH_TIMEOUT(model->loaded(), 3000);
        QVERIFY(model->entries().isEmpty());
        QVERIFY(!model->isWatching());
        QTest::qWait(3000);
        QVERIFY(QDir().mkdir(path));
        QVERIFY(writeFile(path + u"/arrived.txt"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(names(model->entries()), QStringList{u"arrived.txt"_qs}, 6000);
        QVERIFY(model->isWatching());
    }

    // Moving the watched folder away empties the listing at once; the watch is re-opened by
    // path and follows a new folder at that path, not the moved one.
    void watchedFolderMovedAway()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"watched"_qs);
        QVERIFY(QDir().mkdir(path));
        QVERIFY(writeFile(path + u"/one.txt"_qs));
        auto model = DirectoryModel::shared(path);
        QSignalSpy published(model.get(), &DirectoryModel::listingPublished);
        QVERIFY(settle(*model, published));
        QCOMPARE(names(model->entries()), QStringList{u"one.txt"_qs});

        QVERIFY(QDir().rename(path, dir.filePath(u"moved"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(model->entries().isEmpty(), 2000);
        QVERIFY(!model->isWatching());
        // Changes in the moved folder are no longer this model's business.
        QVERIFY(writeFile(dir.filePath(u"moved/two.txt"_qs)));
        QVERIFY(QDir().mkdir(path));
        QVERIFY(writeFile(path + u"/fresh.txt"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(model->isWatching(), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(names(model->entries()), QStringList{u"fresh.txt"_qs}, 3000);

        // Deleting it works the same way.
        QVERIFY(QDir(path).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(model->entries().isEmpty(), 2000);
    }

    // A model released before its background work finishes drops the late results and
    // removes the late watch.
    void releasedModelLeavesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(u"a"_qs)));
        const int before = openInotifyWatches();
        for (int i = 0; i < 20; ++i) {
            auto model = DirectoryModel::shared(dir.path());
            QVERIFY(!model->loaded());
        }
        // The held model's work queues behind theirs, and so do its results: once it has
        // settled, every late watch of theirs has come back and must have been dropped.
        auto held = DirectoryModel::shared(dir.path());
        QSignalSpy published(held.get(), &DirectoryModel::listingPublished);
        QVERIFY(settle(*held, published));
        QCOMPARE(openInotifyWatches(), before + 1);
        held.reset();
        QCOMPARE(openInotifyWatches(), before);
    }
};

QTEST_GUILESS_MAIN(TestDirectoryModel)
#include "tst_directorymodel.moc"
