/*
 * Exercises FolderWatcher against real inotify watches in temporary folders. Each add returns a
 * token that remove later takes, and events reach the callbacks through the event loop, so the
 * tests wait for them instead of checking at once. The watcher's own count is compared with the
 * kernel's for the same descriptor, which would reveal a watch that was leaked or dropped too
 * early. The limit test runs this program a second time as a child process.
 */
#include "FolderWatcher.h"
#include "InotifyCount.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/inotify.h>

namespace {

// IN_ONLYDIR is no event: it makes the kernel refuse a path that is not a folder.
constexpr uint32_t changes = IN_CREATE | IN_CLOSE_WRITE | IN_DELETE | IN_ONLYDIR;

// Creating the file raises IN_CREATE, and the close when f goes out of scope raises
// IN_CLOSE_WRITE.
bool touch(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// Inside its own user namespace the test may lower the watch limit for itself alone.
constexpr const char* limitedChild = "TESSALY_WATCH_LIMIT_CHILD";

} // namespace

class TestFolderWatcher final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One folder asked for by two holders is one kernel watch; both hear its events; it goes
    // with the last holder.
    void watchesAreSharedAndCounted()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"a"_qs) && QDir(dir.path()).mkpath(u"b"_qs));
        const QString a = dir.filePath(u"a"_qs);
        const QString b = dir.filePath(u"b"_qs);
        FolderWatcher watcher;
        QVERIFY(watcher.descriptor() >= 0);
        int first = 0;
        int second = 0;
        int other = 0;
        const int t1 = watcher.add(a, changes, [&](uint32_t) { ++first; });
        // The mask differs from the first holder's on purpose. For a folder already watched,
        // inotify replaces the old mask unless told to add to it, so sharing one watch must not
        // cost either holder its events.
        const int t2 = watcher.add(a, IN_CREATE | IN_ONLYDIR, [&](uint32_t) { ++second; });
        const int t3 = watcher.add(b, changes, [&](uint32_t) { ++other; });
        // Zero is the token of a failed add, and two holders of one folder still need separate
        // tokens.
        QVERIFY(t1 && t2 && t3 && t1 != t2);
        QCOMPARE(watcher.watchCount(), 2);
        QCOMPARE(kernelWatches(watcher.descriptor()), 2);

        QVERIFY(touch(a + u"/x"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(first > 0 && second > 0, 5000);
        QCOMPARE(other, 0);

        watcher.remove(t1);
        QCOMPARE(watcher.watchCount(), 2);
        QCOMPARE(kernelWatches(watcher.descriptor()), 2);
        const int secondBefore = second;
        const int firstBefore = first;
        QVERIFY(touch(a + u"/y"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(second > secondBefore, 5000);
        // The second holder has heard of y by now, so an unchanged count shows that the removed
        // callback is no longer called.
        QCOMPARE(first, firstBefore);

        watcher.remove(t2);
        watcher.remove(t2); // twice is harmless
        QCOMPARE(watcher.watchCount(), 1);
        QCOMPARE(kernelWatches(watcher.descriptor()), 1);
        watcher.remove(t3);
        QCOMPARE(kernelWatches(watcher.descriptor()), 0);

        int error = 0;
        // A failed add returns 0 and puts the errno value in the last argument; a missing folder
        // must not be taken for running out of watches.
        QCOMPARE(watcher.add(dir.filePath(u"missing"_qs), changes, {}, &error), 0);
        QCOMPARE(error, ENOENT);
        QVERIFY(!watcher.exhausted());
    }

    // A watched folder that is removed tells its holders; its token is then spent.
    void removedFolderReachesEveryHolder()
    {
        QTemporaryDir dir;
        const QString gone = dir.filePath(u"gone"_qs);
        QVERIFY(QDir().mkpath(gone));
        FolderWatcher watcher;
        uint32_t seen = 0;
        const int token = watcher.add(gone, IN_CREATE | IN_ONLYDIR, [&](uint32_t m) { seen |= m; });
        QVERIFY(token);
        QVERIFY(QDir(gone).removeRecursively());
        // IN_IGNORED was not in the requested mask: the kernel sends it by itself when a watch
        // ends, here because the folder was deleted.
        QTRY_VERIFY_WITH_TIMEOUT(seen & IN_IGNORED, 5000);
        QCOMPARE(watcher.watchCount(), 0);
        watcher.remove(token);
        QCOMPARE(kernelWatches(watcher.descriptor()), 0);
    }

    // With the kernel's watch limit at 3 (in a user namespace of its own, so nothing else on
    // the machine is touched), the fourth folder fails: the user is told once, on standard
    // error, and the signal comes once.
    void runningOutIsReportedOnce()
    {
        // The same function serves both processes: the variable set by the parent selects this
        // branch in the child.
        if (qEnvironmentVariableIsSet(limitedChild)) {
            QFile limit(u"/proc/sys/user/max_inotify_watches"_qs);
            QVERIFY2(limit.open(QIODevice::WriteOnly), qPrintable(limit.errorString()));
            QVERIFY(limit.write("3\n") == 2);
            limit.close();
            QTemporaryDir dir;
            FolderWatcher watcher;
            QSignalSpy exhausted(&watcher, &FolderWatcher::watchesExhausted);
            QList<int> errors;
            int watched = 0;
            for (int i = 0; i < 6; ++i) {
                const QString folder = dir.filePath(QString::number(i));
                QVERIFY(QDir().mkpath(folder));
                int error = 0;
                if (watcher.add(folder, changes, {}, &error))
                    ++watched;
                else
                    errors << error;
            }
            QCOMPARE(watched, 3);
            // Folders 0 to 2 use up the three watches, so 3, 4 and 5 each fail with ENOSPC.
            QCOMPARE(errors, (QList<int>{ENOSPC, ENOSPC, ENOSPC}));
            QVERIFY(watcher.exhausted());
            // The wait counts only signals emitted after it starts, so the signal must come from
            // the event loop and not from inside add.
            QVERIFY(exhausted.wait(5000));
            // Delivers anything still queued, so that a second signal would show in the count.
            QCoreApplication::sendPostedEvents();
            QCOMPARE(exhausted.count(), 1);
            return;
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(limitedChild), u"1"_qs);
        child.setProcessEnvironment(env);
        // Mapping the user to root inside the new namespace lets the child write the limit file;
        // the last argument restricts it to this one test.
        child.start(u"unshare"_qs,
                    {u"--user"_qs, u"--map-root-user"_qs, QCoreApplication::applicationFilePath(),
                     u"runningOutIsReportedOnce"_qs});
        QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QString err = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(out + err));
        // A skipped test also exits with 0, so the PASS line is needed as proof that the child ran
        // the checks.
        QVERIFY2(out.contains(u"PASS   : TestFolderWatcher::runningOutIsReportedOnce"_qs),
                 qPrintable(out));
        QCOMPARE(err.count(FolderWatcher::exhaustedMessage()), 1);
    }
};

QTEST_GUILESS_MAIN(TestFolderWatcher)
#include "tst_folderwatcher.moc"
