/*
 * Exercises moving and copying files and folders through FileTransfer, above all that an item
 * already at the destination is never replaced. Each test builds its own temporary folder with the
 * small helpers, makes the call, then checks both the returned result and what is on disk. Within
 * one file system a transfer has to move the item; between two it has to copy, which is tried with
 * a separate mounted file system. The tests share no state, so they can run alone or in any order.
 */
#include "../TmpfsMount.h"
#include "FileTransfer.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace {
// Opening truncates an existing file, and a short write counts as failure. The parent folder must
// exist. The data is flushed when f is destroyed on return, so a later read sees all of it.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A file that cannot be opened yields the marker "<missing>" instead of an empty array, so a
// comparison can tell it from an empty file and the failure message shows which it was.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden and System bring in dot files and broken links, so leftovers of a half-finished operation
// would show up too. Sorting makes the result comparable with QCOMPARE; a folder that does not
// exist gives an empty list.
QStringList listing(const QString& folder)
{
    QStringList out = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                             QDir::Hidden | QDir::System);
    out.sort();
    return out;
}

dev_t deviceOf(const QString& path)
{
    // Zero-initialised, so a failed stat reports device 0 instead of stack garbage. The value is
    // only logged.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_dev;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the test
// of the same name, which then runs once per row.
class TestFileTransfer final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freeNames_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The counter starts at 2, since the unnumbered file counts as the first, and it goes up
        // until a name is free: with "report.pdf" and "report 2.pdf" present the answer is "report
        // 3.pdf".
        QTest::newRow("free") << QStringList{} << u"report.pdf"_qs << u"report.pdf"_qs;
        QTest::newRow("taken") << QStringList{u"report.pdf"_qs} << u"report.pdf"_qs
                               << u"report 2.pdf"_qs;
        QTest::newRow("two taken") << QStringList{u"report.pdf"_qs, u"report 2.pdf"_qs}
                                   << u"report.pdf"_qs << u"report 3.pdf"_qs;
        QTest::newRow("no extension") << QStringList{u"notes"_qs} << u"notes"_qs << u"notes 2"_qs;
        // Only the last suffix is split off, so the number lands between "a.tar" and ".gz".
        QTest::newRow("double extension")
            << QStringList{u"a.tar.gz"_qs} << u"a.tar.gz"_qs << u"a.tar 2.gz"_qs;
    }
    void freeNames()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // A new folder per row, so files from one row cannot make names taken in the next.
        QTemporaryDir dir;
        for (const QString& e : existing)
            QVERIFY(writeFile(dir.filePath(e), "x"));
        QCOMPARE(FileTransfer::freeName(QUrl::fromLocalFile(dir.filePath(name))),
                 QUrl::fromLocalFile(dir.filePath(expected)));
    }

    void moveIntoFreeName()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"src"_qs));
        QVERIFY(writeFile(dir.filePath(u"src/a.txt"_qs), "new"));
        // Missing parents are created.
        const QString dest = dir.filePath(u"deep/er/dest"_qs);
        QVERIFY(QDir().mkpath(dest));
        QVERIFY(writeFile(dest + u"/a.txt"_qs, "old"));
        const auto moved = FileTransfer::moveInto(
            QUrl::fromLocalFile(dir.filePath(u"src/a.txt"_qs)), QUrl::fromLocalFile(dest));
        QVERIFY2(moved.ok(), qPrintable(moved.error()));
        QCOMPARE(moved.value(), QUrl::fromLocalFile(dest + u"/a 2.txt"_qs));
        // Both contents are read, because the right names alone would not show whether the old and
        // the new file had been swapped.
        QCOMPARE(readFile(dest + u"/a.txt"_qs), QByteArray("old"));
        QCOMPARE(readFile(dest + u"/a 2.txt"_qs), QByteArray("new"));
        QVERIFY(!QFile::exists(dir.filePath(u"src/a.txt"_qs)));

        // Here the target folder x/y does not exist and moveInto has to make it. Nothing in it has
        // the name yet, so "a.txt" stays unnumbered.
        const auto created = FileTransfer::moveInto(QUrl::fromLocalFile(dest + u"/a.txt"_qs),
                                                    QUrl::fromLocalFile(dir.filePath(u"x/y"_qs)));
        QVERIFY(created.ok());
        QCOMPARE(created.value(), QUrl::fromLocalFile(dir.filePath(u"x/y/a.txt"_qs)));
    }

    void moveFailures()
    {
        QTemporaryDir dir;
        const auto missing = FileTransfer::moveInto(QUrl::fromLocalFile(dir.filePath(u"none"_qs)),
                                                    QUrl::fromLocalFile(dir.filePath(u"d"_qs)));
        QVERIFY(!missing.ok());
        QVERIFY(!missing.error().isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(u"d"_qs))); // nothing else changed

        // A folder cannot go into its own subfolder. The two listings show that the refusal leaves
        // f holding just inner, and inner empty, with no partial copy behind.
        QVERIFY(QDir(dir.path()).mkpath(u"f/inner"_qs));
        const auto intoItself =
            FileTransfer::moveInto(QUrl::fromLocalFile(dir.filePath(u"f"_qs)),
                                   QUrl::fromLocalFile(dir.filePath(u"f/inner"_qs)));
        QVERIFY(!intoItself.ok());
        QCOMPARE(listing(dir.filePath(u"f"_qs)), QStringList{u"inner"_qs});
        QCOMPARE(listing(dir.filePath(u"f/inner"_qs)), QStringList{});
    }

    // Many movers race for the same free names: every file arrives, nothing is replaced.
    void racingMovesNeverOverwrite()
    {
        QTemporaryDir dir;
        constexpr int perThread = 60;
        constexpr int threads = 4;
        for (int t = 0; t < threads; ++t) {
            for (int i = 0; i < perThread; ++i) {
                // Every item has the same file name, so each needs a source folder of its own; the
                // clash then happens only at the destination.
                const QString folder = dir.filePath(u"src%1-%2"_qs.arg(t).arg(i));
                QVERIFY(QDir().mkpath(folder));
                // The content identifies the item: with i below 1000, t * 1000 + i is unique, such
                // as 3059 for the last item of thread 3.
                QVERIFY(writeFile(folder + u"/same.txt"_qs, QByteArray::number(t * 1000 + i)));
            }
        }
        // Not created here, so the threads also race to make the folder.
        const QString dest = dir.filePath(u"dest"_qs);
        std::atomic<int> ready{0};
        std::atomic<int> failures{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value because the loop changes it while the threads run; the rest
            // is captured by reference and stays alive until the joins below.
            workers.emplace_back([&, t] {
                ++ready;
                // Spins until all threads have started, so that the moves truly overlap instead of
                // the first thread finishing before the last begins.
                while (ready.load() < threads) {
                }
                for (int i = 0; i < perThread; ++i) {
                    const QString item = dir.filePath(u"src%1-%2/same.txt"_qs.arg(t).arg(i));
                    // Failures are counted, not checked on the spot: QVERIFY would merely return
                    // from the lambda. The test thread compares the total after the joins.
                    if (!FileTransfer::moveInto(QUrl::fromLocalFile(item),
                                                QUrl::fromLocalFile(dest)))
                        ++failures;
                }
            });
        }
        for (auto& w : workers)
            w.join();
        QCOMPARE(failures.load(), 0);
        const QStringList arrived = listing(dest);
        QCOMPARE(arrived.size(), threads * perThread);
        // 240 names alone would not prove that 240 different files arrived; the set drops
        // duplicates, so its size shows that no content was lost or doubled.
        QSet<QByteArray> contents;
        for (const QString& name : arrived)
            contents.insert(readFile(dest + u'/' + name));
        QCOMPARE(contents.size(), threads * perThread);
    }

    void fallbackNeverOverwrites_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::newRow("file") << false;
        QTest::newRow("folder") << true;
    }
    void fallbackNeverOverwrites()
    {
        QFETCH(bool, directory);
        QTemporaryDir dir;
        const QString a = dir.filePath(u"a"_qs);
        const QString b = dir.filePath(u"b"_qs);
        const QString c = dir.filePath(u"c"_qs);
        if (directory) {
            QVERIFY(QDir().mkpath(a + u"/inside"_qs));
            // b stays empty on purpose: a plain POSIX rename replaces an empty folder without an
            // error, so this is the case where a missing check would show.
            QVERIFY(QDir().mkpath(b));
        } else {
            QVERIFY(writeFile(a, "a"));
            QVERIFY(writeFile(b, "b"));
        }
        // Both variants must refuse the taken name and leave a in place, since the successful
        // rename to c further down still needs it.
        QVERIFY(!FileTransfer::renameNoReplaceFallback(a, b).ok());
        QVERIFY(!FileTransfer::renameNoReplace(a, b).ok());
        QVERIFY(QFileInfo::exists(a));
        if (!directory)
            QCOMPARE(readFile(b), QByteArray("b"));
        QVERIFY(FileTransfer::renameNoReplaceFallback(a, c).ok());
        QVERIFY(!QFileInfo::exists(a));
        if (directory)
            QVERIFY(QFileInfo::exists(c + u"/inside"_qs));
        else
            QCOMPARE(readFile(c), QByteArray("a"));
    }

    void transferSameVolumeMoves()
    {
        QTemporaryDir dir;
        // Source and destination lie in the same temporary folder, hence on one file system, so
        // transferInto must move: the original is gone afterwards. It also has to create new/dest.
        QVERIFY(writeFile(dir.filePath(u"f.txt"_qs), "f"));
        const auto r =
            FileTransfer::transferInto(QUrl::fromLocalFile(dir.filePath(u"f.txt"_qs)),
                                       QUrl::fromLocalFile(dir.filePath(u"new/dest"_qs)));
        QVERIFY(r.ok());
        QVERIFY(!QFile::exists(dir.filePath(u"f.txt"_qs)));
        QCOMPARE(readFile(dir.filePath(u"new/dest/f.txt"_qs)), QByteArray("f"));
    }

    // From another file system the item is copied, folders with their contents and links,
    // and the original stays.
    void transferAcrossVolumesCopies()
    {
        QTemporaryDir local;
        const TmpfsMount other(16 << 20); // the other file system, the test's own
        QVERIFY2(other.isMounted(), qPrintable(other.error()));
        // Declared after the mount, so it is destroyed first and removes its files while `other`
        // still exists.
        QTemporaryDir external(other.path() + u"/tessaly-test-XXXXXX"_qs);
        QVERIFY(external.isValid());
        qInfo("copying from %s (device %lu) to %s (device %lu)", qPrintable(external.path()),
              ulong(deviceOf(external.path())), qPrintable(local.path()),
              ulong(deviceOf(local.path())));
        QVERIFY(!FileTransfer::sameVolume(external.path(), local.path()));
        // The second path does not exist yet; sameVolume must still answer for it, as a
        // destination may have to be created first.
        QVERIFY(FileTransfer::sameVolume(local.path(), local.filePath(u"not/yet"_qs)));

        QVERIFY(writeFile(external.filePath(u"photo.jpg"_qs), "jpeg"));
        QVERIFY(QDir(external.path()).mkpath(u"Album/sub"_qs));
        QVERIFY(writeFile(external.filePath(u"Album/sub/x.txt"_qs), "x"));
        // The link text is relative. symLinkTarget resolves it against the link's own folder, so
        // the check below finds the copied x.txt only if the copy kept the text as it was and did
        // not point back to the source.
        QVERIFY(QFile::link(u"sub/x.txt"_qs, external.filePath(u"Album/link"_qs)));
        const QString dest = local.filePath(u"Desktop"_qs);
        QVERIFY(QDir().mkpath(dest));
        QVERIFY(writeFile(dest + u"/photo.jpg"_qs, "mine"));

        const auto file = FileTransfer::transferInto(
            QUrl::fromLocalFile(external.filePath(u"photo.jpg"_qs)), QUrl::fromLocalFile(dest));
        QVERIFY(file.ok());
        QCOMPARE(file.value(), QUrl::fromLocalFile(dest + u"/photo 2.jpg"_qs));
        QCOMPARE(readFile(dest + u"/photo 2.jpg"_qs), QByteArray("jpeg"));
        QCOMPARE(readFile(dest + u"/photo.jpg"_qs), QByteArray("mine"));
        QVERIFY(QFile::exists(external.filePath(u"photo.jpg"_qs)));
        // A copy has to carry over the modification time, not get the time of copying.
        QCOMPARE(QFileInfo(dest + u"/photo 2.jpg"_qs).lastModified(),
                 QFileInfo(external.filePath(u"photo.jpg"_qs)).lastModified());

        const auto folder = FileTransfer::transferInto(
            QUrl::fromLocalFile(external.filePath(u"Album"_qs)), QUrl::fromLocalFile(dest));
        QVERIFY(folder.ok());
        QCOMPARE(readFile(dest + u"/Album/sub/x.txt"_qs), QByteArray("x"));
        QCOMPARE(QFileInfo(dest + u"/Album/link"_qs).symLinkTarget(),
                 dest + u"/Album/sub/x.txt"_qs);
        QVERIFY(QFileInfo::exists(external.filePath(u"Album/sub/x.txt"_qs)));

        // moveInto across file systems copies and then removes the original.
        const auto moved = FileTransfer::moveInto(
            QUrl::fromLocalFile(external.filePath(u"Album"_qs)), QUrl::fromLocalFile(dest));
        QVERIFY(moved.ok());
        QCOMPARE(moved.value(), QUrl::fromLocalFile(dest + u"/Album 2"_qs));
        QVERIFY(!QFileInfo::exists(external.filePath(u"Album"_qs)));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFileTransfer)
#include "tst_filetransfer.moc"
