/*
 * Exercises copying, transferring and moving of real files, including success under a free name,
 * failure on a full disk, cancelling and refusal. Small tmpfs mounts supply a second file system,
 * and a chunk observer holds the copying thread still so that the test can look at the destination
 * halfway. Requests return at once and reply later through an Answer, so the tests wait with the
 * QTRY macros, which keep the event loop running. Folder listings that include hidden entries then
 * show whether a working copy was left behind.
 */
#include "DirectoryListing.h"
#include "FileCopier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// The fixed seed gives the same bytes on each run. The buffer starts uninitialized and is filled
// in 4-byte words, so size must be a multiple of 4: 24 << 20 bytes make 6291456 words.
QByteArray randomBytes(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    return data;
}

// Creates the parent folders first. A failure there is not checked separately, as it shows up when
// the file cannot be opened.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// The marker for an unreadable file keeps it distinct from an empty one, so a comparison with
// expected contents fails visibly.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden and system entries are included because working copies are hidden and would otherwise go
// unnoticed. Sorting makes the result independent of the order on disk.
QStringList listing(const QString& folder)
{
    QStringList out = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                             QDir::Hidden | QDir::System);
    out.sort();
    return out;
}

dev_t deviceOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_dev;
}

/// A tmpfs of the given size mounted on a fresh folder, unmounted when destroyed. Tests run as
/// root (as CI does); without the right to mount, the test fails rather than skips.
class Tmpfs final {
public:
    explicit Tmpfs(const QString& size)
    {
        // For the argument "64m" this becomes "size=64m,mode=0755". The size is a hard limit, and
        // writing beyond it fails with ENOSPC.
        const QByteArray options = "size=" + size.toLatin1() + ",mode=0755";
        if (!m_mountPoint.isValid())
            m_error = u"no temporary folder"_qs;
        else if (::mount("tessaly-test", QFile::encodeName(m_mountPoint.path()).constData(),
                         "tmpfs", 0, options.constData()) != 0)
            m_error = QString::fromLocal8Bit(std::strerror(errno));
        else
            m_mounted = true;
    }
    ~Tmpfs()
    {
        // Unmounts only what was mounted here. This body runs before m_mountPoint is destroyed, so
        // the temporary folder is no longer covered when it is removed. MNT_DETACH lets the
        // unmount succeed even while a file on it is still open.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_mountPoint.path(); }
    QString filePath(const QString& name) const { return m_mountPoint.filePath(name); }

private:
    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
    QString m_error;
};

// Holds the reply to one request. An empty result means that no reply has arrived, which is
// different from a reply that carries an error.
struct Answer {
    std::optional<Result<QUrl>> result;
    FileCopier::Done callback()
    {
        // Captures this, so the Answer must stay alive and in the same place until the callback
        // has run.
        return [this](const Result<QUrl>& r) { result = r; };
    }
};

} // namespace

class TestFileCopier final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // From a tmpfs into the temporary folder's file system: the copy is held after its first
    // chunk to look at the destination while it is in flight.
    void acrossFileSystems_data()
    {
        // The text selects which FileCopier call the body makes. The flag tells whether the
        // original must still exist afterwards, which is false only for a move.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("sourceStays");
        QTest::newRow("copy (paste)") << u"copy"_qs << true;
        QTest::newRow("transfer (drop from another disk)") << u"transfer"_qs << true;
        QTest::newRow("move") << u"move"_qs << false;
    }
    void acrossFileSystems()
    {
        QFETCH(QString, operation);
        QFETCH(bool, sourceStays);
        Tmpfs external(u"64m"_qs);
        QVERIFY2(external.mounted(), qPrintable(u"cannot mount a tmpfs: "_qs + external.error()));
        QTemporaryDir local;
        // The test needs two devices. On a single one a move could be a plain rename, and there
        // would be no chunk to stop at.
        QVERIFY(deviceOf(external.path()) != deviceOf(local.path()));

        const QByteArray bytes = randomBytes(24 << 20);
        const QString source = external.filePath(u"video.bin"_qs);
        QVERIFY(writeFile(source, bytes));
        const QString dest = local.filePath(u"Desktop"_qs);
        QVERIFY(QDir().mkpath(dest));
        // Occupies the wanted name, so the copy has to arrive as "video 2.bin" and must leave
        // these contents untouched.
        QVERIFY(writeFile(dest + u"/video.bin"_qs, "mine"));

        // inFlight tells the test that the first chunk is done, and go lets the copy continue.
        // Both are declared before the copier, so they outlive it.
        QSemaphore inFlight;
        QSemaphore go;
        std::atomic<bool> held{false};
        FileCopier copier;
        copier.setChunkObserver([&](const std::atomic<bool>&) {
            // exchange returns the old value, so only the first call blocks and later chunks pass
            // straight through.
            if (!held.exchange(true)) {
                inFlight.release();
                go.acquire();
            }
        });
        Answer answer;
        QObject context;
        if (operation == u"copy"_qs)
            copier.copy(source, dest, u"video.bin"_qs, &context, answer.callback());
        else if (operation == u"transfer"_qs)
            copier.transfer(QUrl::fromLocalFile(source), QUrl::fromLocalFile(dest), &context,
                            answer.callback());
        else
            copier.move(QUrl::fromLocalFile(source), QUrl::fromLocalFile(dest), &context,
                        answer.callback());
        QCOMPARE(copier.pending(), 1);

        // Waiting here runs no event loop, so the copy has to reach its first chunk without help
        // from the main thread.
        QVERIFY(inFlight.tryAcquire(1, 20000));
        // In flight: one hidden working copy beside the existing file, listed by nobody.
        const QStringList during = listing(dest);
        QCOMPARE(during.size(), 2);
        QVERIFY2(during.first().startsWith(QLatin1String(FileCopier::workingPrefix)),
                 qPrintable(during.join(u", "_qs)));
        QCOMPARE(during.last(), u"video.bin"_qs);
        // The folder holds two entries at this point, but DirectoryListing must show just the
        // finished one.
        const QList<FileEntry> shown = DirectoryListing::list(dest);
        QCOMPARE(shown.size(), 1);
        // Checked before go is released: no reply may come while the copy is still held.
        QVERIFY(!answer.result);
        go.release();

        QTRY_VERIFY_WITH_TIMEOUT(answer.result.has_value(), 30000);
        QVERIFY2(answer.result->ok(), qPrintable(answer.result->error()));
        QCOMPARE(answer.result->value(), QUrl::fromLocalFile(dest + u"/video 2.bin"_qs));
        QVERIFY(readFile(dest + u"/video 2.bin"_qs) == bytes);
        QCOMPARE(readFile(dest + u"/video.bin"_qs), QByteArray("mine"));
        // The exact listing also proves that the working copy is gone under its hidden name.
        QCOMPARE(listing(dest), (QStringList{u"video 2.bin"_qs, u"video.bin"_qs}));
        QCOMPARE(copier.pending(), 0);
        // A move removes the original after the copy is complete (on the worker).
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo::exists(source), sourceStays, 10000);
        if (sourceStays)
            QVERIFY(readFile(source) == bytes);
    }

    // A destination too small for the copy: the request fails and leaves nothing behind, for
    // a file and for a folder whose second file does not fit.
    void failingCopyLeavesNothing_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << false;
        QTest::newRow("folder") << true;
    }
    void failingCopyLeavesNothing()
    {
        QFETCH(bool, folder);
        Tmpfs small(u"1m"_qs);
        QVERIFY2(small.mounted(), qPrintable(u"cannot mount a tmpfs: "_qs + small.error()));
        QTemporaryDir local;
        QString source = local.filePath(u"big.bin"_qs);
        // In the folder case the 5-byte file fits into the 1 MB tmpfs and the 4 MB file does not,
        // so a partly filled folder has to be cleaned up as well.
        if (folder) {
            source = local.filePath(u"Album"_qs);
            QVERIFY(writeFile(source + u"/a small.txt"_qs, "small"));
            QVERIFY(writeFile(source + u"/b big.bin"_qs, randomBytes(4 << 20)));
        } else {
            QVERIFY(writeFile(source, randomBytes(4 << 20)));
        }
        FileCopier copier;
        Answer answer;
        copier.transfer(QUrl::fromLocalFile(source), QUrl::fromLocalFile(small.path()), nullptr,
                        answer.callback());
        QTRY_VERIFY_WITH_TIMEOUT(answer.result.has_value(), 30000);
        QVERIFY(!answer.result->ok());
        // The error must carry the system's own text for a full disk, so a failure for some other
        // reason does not pass the test.
        QVERIFY2(answer.result->error().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(answer.result->error()));
        QCOMPARE(listing(small.path()), QStringList{});
        QVERIFY(QFileInfo::exists(source));
    }

    // Quitting cancels the copy in flight and the waiting ones; no working copy stays.
    void cancelRemovesWorkingCopies()
    {
        QTemporaryDir local;
        const QString dest = local.filePath(u"dest"_qs);
        QVERIFY(QDir().mkpath(dest));
        QVERIFY(writeFile(local.filePath(u"one.bin"_qs), randomBytes(16 << 20)));
        QVERIFY(writeFile(local.filePath(u"two.bin"_qs), randomBytes(16 << 20)));
        QSemaphore inFlight;
        FileCopier copier;
        // Each call signals and then spins on the flag, so the first copy cannot finish before
        // cancelAll() and the second stays waiting behind it.
        copier.setChunkObserver([&](const std::atomic<bool>& cancelled) {
            inFlight.release();
            // Held until the cancel arrives.
            while (!cancelled.load())
                QThread::yieldCurrentThread();
        });
        Answer first;
        Answer second;
        copier.copy(local.filePath(u"one.bin"_qs), dest, u"one.bin"_qs, nullptr, first.callback());
        copier.copy(local.filePath(u"two.bin"_qs), dest, u"two.bin"_qs, nullptr, second.callback());
        QVERIFY(inFlight.tryAcquire(1, 20000));
        QCOMPARE(listing(dest).size(), 1); // the working copy of the first
        copier.cancelAll();
        // No event loop runs between cancelAll() and these checks, so the call itself must remove
        // the working copy and answer both requests before it returns.
        QCOMPARE(listing(dest), QStringList{});
        QVERIFY(first.result && !first.result->ok());
        QVERIFY(second.result && !second.result->ok());
        QCOMPARE(copier.pending(), 0);
        // Answers of the cancelled copies, already queued, change nothing.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(listing(dest), QStringList{});
    }

    // On one file system a move is a rename: the same inode arrives, under a free name, in a
    // folder made for it.
    void sameVolumeMoveIsARename()
    {
        // Source and destination share this one temporary folder and thus one file system. The
        // folder new/dest does not exist yet and the move has to create it.
        QTemporaryDir local;
        const QString source = local.filePath(u"notes.txt"_qs);
        QVERIFY(writeFile(source, "notes"));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(source).constData(), &before), 0);
        const QString dest = local.filePath(u"new/dest"_qs);
        FileCopier copier;
        Answer answer;
        copier.move(QUrl::fromLocalFile(source), QUrl::fromLocalFile(dest), nullptr,
                    answer.callback());
        QTRY_VERIFY(answer.result.has_value());
        QVERIFY2(answer.result->ok(), qPrintable(answer.result->error()));
        QCOMPARE(answer.result->value(), QUrl::fromLocalFile(dest + u"/notes.txt"_qs));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(dest + u"/notes.txt"_qs).constData(), &after), 0);
        // The inode number belongs to the file and survives a rename, whereas copying the bytes
        // would create a new file.
        QCOMPARE(after.st_ino, before.st_ino);
        QVERIFY(!QFileInfo::exists(source));
        QCOMPARE(listing(dest), QStringList{u"notes.txt"_qs});
    }

    // Requests that cannot start fail with a reason, later, on the main thread.
    void refusedRequests()
    {
        QTemporaryDir local;
        // Copying f into f/inner would put the folder inside itself, so the copy would keep
        // meeting its own output.
        QVERIFY(QDir().mkpath(local.filePath(u"f/inner"_qs)));
        FileCopier copier;
        Answer intoItself;
        Answer missing;
        copier.copy(local.filePath(u"f"_qs), local.filePath(u"f/inner"_qs), u"f"_qs, nullptr,
                    intoItself.callback());
        copier.copy(local.filePath(u"none"_qs), local.path(), u"none"_qs, nullptr,
                    missing.callback());
        // Still empty right after the calls: even an immediate refusal must not run the callback
        // from within copy(). The next line lets the event loop deliver both.
        QVERIFY(!intoItself.result && !missing.result);
        QTRY_VERIFY(intoItself.result && missing.result);
        QVERIFY(!intoItself.result->ok() && !missing.result->ok());
        QCOMPARE(listing(local.filePath(u"f/inner"_qs)), QStringList{});
    }
};

// Runs with a QCoreApplication and no display. Its event loop is what delivers the replies to the
// main thread.
QTEST_GUILESS_MAIN(TestFileCopier)
#include "tst_filecopier.moc"
