/*
 * Matches running processes with installed .desktop files over a made-up proc tree and application
 * folders, so results do not depend on the machine; one test reads the real /proc. A test writes
 * its files, asks for a scan with refresh or retain, waits in waitIdle and only then compares
 * paths(), because scanning happens on a worker. The first two tests share the folder filled by
 * initTestCase, and publishesOnlyChanges removes a process from it, so it has to stay after
 * matchesProcessesToApplications. The tests that watch folder changes build folders of their own.
 */
#include "RunningApps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <mutex>

class RunningAppsTest final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // QVERIFY returns from this helper only: a failure is recorded, but the calling function goes
    // on.
    void write(const QString& relative, const QByteArray& text)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // An empty exe leaves the link out. The target need not exist, since a symbolic link stores
    // just its path; the folder is made first because link creates no parents.
    void process(int pid, const QString& exe, const QByteArray& cmdline)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("proc/%1").arg(pid)));
        if (!exe.isEmpty())
            QVERIFY(QFile::link(exe, m_dir.filePath(QStringLiteral("proc/%1/exe").arg(pid))));
        write(QStringLiteral("proc/%1/cmdline").arg(pid), cmdline);
    }

    QString app(const QString& name) const
    {
        return m_dir.filePath(QStringLiteral("apps/") + name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        write(QStringLiteral("bin/editor"), "#!/bin/sh\n");
        write(QStringLiteral("apps/editor.desktop"),
              "[Desktop Entry]\nType=Application\nName=Editor\nExec=" +
                  m_dir.filePath(QStringLiteral("bin/editor")).toUtf8() + " %F\n");
        write(QStringLiteral("apps/player.desktop"),
              "[Desktop Entry]\nType=Application\nName=Player\nExec=player --fullscreen %U\n");
        // Exec names the launcher, not the application: process 102 runs flatpak, yet this entry
        // must not be reported.
        write(QStringLiteral("apps/sandboxed.desktop"),
              "[Desktop Entry]\nType=Application\nName=Sandboxed\nExec=/usr/bin/flatpak run "
              "org.example.App\n");
        write(
            QStringLiteral("apps/viewer.desktop"),
            "[Desktop Entry]\nType=Application\nName=Viewer\nExec=env GDK_BACKEND=x11 viewer %f\n");
        write(
            QStringLiteral("apps/sub/quoted.desktop"),
            "[Desktop Entry]\nType=Application\nName=Quoted\nExec=\"/opt/My Apps/quoted\" --a,b\n");
        write(QStringLiteral("apps/link.desktop"),
              "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n");
        // The lengths are given because a C string would end at the first zero byte: editor, a
        // zero, file.txt and a zero make 16.
        process(100, m_dir.filePath(QStringLiteral("bin/editor")),
                QByteArray("editor\0file.txt\0", 16));
        // The program file is called player-bin, so only the first word of the command line can
        // lead to Exec=player.
        process(101, QStringLiteral("/usr/lib/player/player-bin"), QByteArray("player\0--x\0", 11));
        process(102, QStringLiteral("/usr/bin/flatpak"), QByteArray("/usr/bin/flatpak\0run\0", 21));
        process(103, QStringLiteral("/usr/bin/viewer"), QByteArray("/usr/bin/viewer\0", 16));
        // The opposite case: an empty command line leaves the exe link as the single clue.
        process(104, QStringLiteral("/opt/My Apps/quoted"), QByteArray());
        // Names that are not process ids have to be passed over by the scan.
        QDir().mkpath(m_dir.filePath(QStringLiteral("proc/self")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("proc/sys")));
    }

    void matchesProcessesToApplications()
    {
        RunningApps apps(m_dir.filePath(QStringLiteral("proc")),
                         {m_dir.filePath(QStringLiteral("apps"))});
        QVERIFY(apps.paths().isEmpty()); // nothing read on the main thread
        apps.refresh();
        apps.waitIdle();
        QCOMPARE(apps.paths(), QSet<QString>({app(QStringLiteral("editor.desktop")),
                                              app(QStringLiteral("player.desktop")),
                                              app(QStringLiteral("viewer.desktop")),
                                              app(QStringLiteral("sub/quoted.desktop"))}));
    }

    void publishesOnlyChanges()
    {
        RunningApps apps(m_dir.filePath(QStringLiteral("proc")),
                         {m_dir.filePath(QStringLiteral("apps"))});
        apps.refresh();
        apps.waitIdle();
        QSignalSpy changed(&apps, &RunningApps::pathsChanged);
        apps.refresh();
        apps.waitIdle();
        QCOMPARE(changed.size(), 0);
        // Process 101 was the sole match of player.desktop, so one path goes away and one signal
        // is due.
        QDir(m_dir.filePath(QStringLiteral("proc/101"))).removeRecursively();
        apps.refresh();
        apps.waitIdle();
        QCOMPARE(changed.size(), 1);
        QVERIFY(!apps.paths().contains(app(QStringLiteral("player.desktop"))));
        apps.retain();
        QVERIFY(apps.isRunning());
        apps.release();
        // One release more than there were retains must leave it stopped.
        apps.release();
        QVERIFY(!apps.isRunning());
    }

    void execProgram_data()
    {
        // An empty program means that the line does not tell which application runs. A launcher
        // such as flatpak or sh must give that answer: were its own name returned, one running
        // shell would mark each entry started through sh as running.
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "gedit %U"
                               << "gedit";
        QTest::newRow("absolute") << "/usr/bin/vlc --started-from-file %U"
                                  << "/usr/bin/vlc";
        QTest::newRow("quoted") << "\"/opt/My Apps/x\" %f"
                                << "/opt/My Apps/x";
        QTest::newRow("env") << "env A=1 B=2 prog --flag"
                             << "prog";
        QTest::newRow("flatpak") << "/usr/bin/flatpak run --branch=stable org.x.Y"
                                 << "";
        QTest::newRow("shell") << "sh -c \"foo | bar\""
                               << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("field code only") << "%U"
                                         << "";
    }

    void execProgram()
    {
        QFETCH(QString, exec);
        QFETCH(QString, program);
        QCOMPARE(RunningApps::execProgram(exec), program);
    }

    void thisMachineSeesThisProcess()
    {
        QTemporaryDir apps;
        QFile entry(apps.filePath(QStringLiteral("me.desktop")));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // The entry points at this test binary, the one process sure to be running; the exact set
        // also shows that nothing else matches.
        entry.write("[Desktop Entry]\nType=Application\nName=Me\nExec=" +
                    QCoreApplication::applicationFilePath().toUtf8() + "\n");
        entry.close();
        RunningApps running(QStringLiteral("/proc"), {apps.path()});
        running.refresh();
        running.waitIdle();
        QCOMPARE(running.paths(), QSet<QString>({apps.filePath(QStringLiteral("me.desktop"))}));
    }

    // The .desktop files are read once; the ticking refreshes look at processes only, until an
    // application folder (here a sub-folder made later) changes.
    void entriesReadAgainOnlyAfterAFolderChanged()
    {
        QTemporaryDir dir;
        // Returns a result instead of checking inside, so that QVERIFY stops the test itself; the
        // file is flushed and closed when the lambda returns.
        const auto put = [&](const QString& relative, const QByteArray& text) {
            QDir().mkpath(QFileInfo(dir.filePath(relative)).absolutePath());
            QFile file(dir.filePath(relative));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        QVERIFY(put(QStringLiteral("apps/editor.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n"));
        QVERIFY(put(QStringLiteral("proc/200/cmdline"), QByteArray("editor\0", 7)));
        // No entry starts painter yet, so the process stays unmatched until its file appears
        // below.
        QVERIFY(put(QStringLiteral("proc/201/cmdline"), QByteArray("painter\0", 8)));
        RunningApps apps(dir.filePath(QStringLiteral("proc")),
                         {dir.filePath(QStringLiteral("apps"))});
        apps.retain();
        apps.waitIdle();
        QCOMPARE(apps.indexReads(), 1);
        QCOMPARE(apps.paths().size(), 1);
        apps.refresh();
        apps.waitIdle();
        apps.refresh();
        apps.waitIdle();
        QCOMPARE(apps.indexReads(), 1);

        QSignalSpy changed(&apps, &RunningApps::pathsChanged);
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("apps/graphics")));
        // The new folder changes apps, and the index is read again without a refresh from the
        // test. Waiting for this before adding the file keeps the two changes apart.
        QTRY_COMPARE_WITH_TIMEOUT(apps.indexReads(), 2, 10000);
        QVERIFY(put(QStringLiteral("apps/graphics/painter.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Painter\nExec=painter %F\n"));
        QVERIFY(changed.wait(10000));
        QCOMPARE(apps.paths(),
                 QSet<QString>({dir.filePath(QStringLiteral("apps/editor.desktop")),
                                dir.filePath(QStringLiteral("apps/graphics/painter.desktop"))}));
        // Three reads: the first scan, the new folder, the new file.
        QCOMPARE(apps.indexReads(), 3);
        apps.release();
    }

    // The folders and /proc are read on a worker only: the scanner records its thread.
    void scansRunOffTheMainThread()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("apps")));
        QFile entry(dir.filePath(QStringLiteral("apps/editor.desktop")));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n");
        entry.close();
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("proc/300")));
        QFile cmdline(dir.filePath(QStringLiteral("proc/300/cmdline")));
        QVERIFY(cmdline.open(QIODevice::WriteOnly));
        cmdline.write(QByteArray("editor\0", 7));
        cmdline.close();

        // Declared before apps so that they outlive it: the scanner below fills the lists from
        // another thread, under the mutex.
        std::mutex mutex;
        QList<QThread*> threads;
        QList<bool> indexed;
        RunningApps apps(
            dir.filePath(QStringLiteral("proc")), {dir.filePath(QStringLiteral("apps"))},
            [&](const QString& proc, const QStringList& folders,
                const std::optional<RunningApps::Index>& index) {
                {
                    std::lock_guard lock(mutex);
                    threads << QThread::currentThread();
                    // No index handed in means that this scan has to read the .desktop files
                    // itself.
                    indexed << !index;
                }
                return RunningApps::scan(proc, folders, index);
            });
        apps.retain(); // the first scan, reading the folders
        apps.refresh(); // asked while it runs: one more after it
        apps.waitIdle();
        QCOMPARE(apps.paths(),
                 QSet<QString>({dir.filePath(QStringLiteral("apps/editor.desktop"))}));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("apps/more"))); // read again, later
        QTRY_COMPARE_WITH_TIMEOUT(apps.indexReads(), 2, 10000);
        apps.release();
        std::lock_guard lock(mutex);
        // At least three: the retain, the refresh queued behind it and the changed folder; timed
        // refreshes may add more.
        QVERIFY(threads.size() >= 3);
        QVERIFY(!threads.contains(QThread::currentThread()));
        // Two scans came without an index, the first and the one after mkdir; the rest reused it.
        QCOMPARE(indexed.count(true), 2);
    }
};

QTEST_GUILESS_MAIN(RunningAppsTest)
#include "tst_runningapps.moc"
