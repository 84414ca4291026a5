// The organizer on real folders: which file goes where, when a file counts as settled, the log
// and undo, what is watched, and moves to another file system.
#include "DirectoryListing.h"
#include "Organizer.h"
#include "OrganizerReadiness.h"
#include "OrganizerRuleCheck.h"
#include "../TmpfsMount.h"

#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

#include <atomic>

namespace {
// Drives an Organizer over real files in a fresh temporary folder and checks where they end up,
// what the log holds and which folders are watched. The organizer asks for its rules through a
// callback that returns m_rules, so a test sets m_rules first and then triggers a run. organizeNow
// works through one folder's listing before it returns, runAllNow answers later with a count
// through the event loop, and start lets the organizer act on its own. Copies to another file
// system finish on a worker thread, so those tests wait with the QTRY macros and use the chunk
// observer to step in while a copy is under way.
bool writeFile(const QString& path, const QByteArray& data = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Hidden entries are left out, since QDir::Hidden is not asked for; tests that look for leftover
// working copies call entryList themselves. A missing folder gives an empty list.
QStringList names(const QString& folder)
{
    QStringList out = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    return out;
}

// Unlike the templates, the rule comes back enabled. Empty kinds with an extension list matches by
// extension alone, as the "txt" rules below rely on.
OrganizerRule rule(const QString& name, const QString& source, const QString& destination,
                   QList<FileKind> kinds, const QString& extensions = {})
{
    OrganizerRule r;
    r.name = name;
    r.enabled = true;
    r.sourcePath = source;
    r.destinationPath = destination;
    r.match.kinds = std::move(kinds);
    r.match.extensions = extensions;
    return r;
}
} // namespace

// QTest calls init and cleanup around each test function, and around each data row too, so no
// files, rules or log entries carry over from one case to the next.
class TestOrganizer final : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // The organizer's callback returns this list, so a test can change the rules after the
    // organizer is built. The watch test calls syncWatchers after such a change.
    QList<OrganizerRule> m_rules;
    std::unique_ptr<Organizer> m_organizer;
    QString m_downloads;

    QString at(const QString& relative) const { return m_dir->path() + u'/' + relative; }
    // Passing true skips the wait for a file to settle, so files written a moment ago are taken at
    // once. The result counts moves finished on return: a copy to another file system is still
    // running then and is not in it.
    int organizeNow(const QString& folder)
    {
        return m_organizer->organize(Organizer::resolve(folder), DirectoryListing::list(folder),
                                     true);
    }

private Q_SLOTS:
    // Assigning a new QTemporaryDir deletes the previous test's folder with its contents. The
    // organizer is given a lambda rather than a copy of the rules, which are still empty here.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_rules.clear();
        m_organizer = std::make_unique<Organizer>([this] { return m_rules; });
        m_downloads = at("Downloads");
        QDir().mkpath(m_downloads);
    }

    // Ends the organizer before init replaces the temporary folder, so it never outlives the files
    // it works on.
    void cleanup() { m_organizer.reset(); }

    void templatesStartDisabled()
    {
        const auto t = Organizer::templates();
        QCOMPARE(t.size(), 5);
        QCOMPARE(t[0].name, QStringLiteral("Screenshots off the Desktop"));
        QCOMPARE(t[0].sourcePath, QStringLiteral("~/Desktop"));
        QCOMPARE(t[0].destinationPath, QStringLiteral("~/Pictures/Screenshots"));
        QCOMPARE(t[3].match.kinds, (QList<FileKind>{FileKind::pdfs, FileKind::documents,
                                                    FileKind::spreadsheets,
                                                    FileKind::presentations}));
        QCOMPARE(t[4].destinationPath, QStringLiteral("~/Downloads/Archives"));
        // A template must do nothing until the user turns it on, and it selects by kind alone,
        // without extension or name filters.
        for (const OrganizerRule& r : t) {
            QVERIFY(!r.enabled);
            QVERIFY(r.match.extensions.isEmpty() && r.match.nameContains.isEmpty());
        }
        QVERIFY(t[0].id != t[1].id);
    }

    // A file is ready when its name is not that of an unfinished download, it arrived and was last
    // written at least 3 s ago, and its size equals the one seen at the previous look. An
    // immediate request drops the time and size conditions but not the one on the name.
    void readiness_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("immediate");
        QTest::addColumn<int>("addedSecondsAgo");
        QTest::addColumn<int>("modifiedSecondsAgo");
        QTest::addColumn<qint64>("previousSize"); // -1: never looked at
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("ready");
        QTest::newRow("download in progress, even now")
            << "movie.mp4.crdownload" << true << 60 << 60 << qint64(10) << qint64(10) << false;
        QTest::newRow("part, any case") << "a.PART" << false << 60 << 60 << qint64(10)
                                        << qint64(10) << false;
        QTest::newRow("tmp") << "x.tmp" << true << 60 << 60 << qint64(-1) << qint64(1) << false;
        // Ready with both ages at 0 and no earlier size, which shows that an immediate request
        // skips the settling conditions.
        QTest::newRow("asked for now") << "movie.mp4" << true << 0 << 0 << qint64(-1) << qint64(5)
                                       << true;
        // A minute of quiet is not enough by itself: without an earlier size there is nothing to
        // compare 8 with, so the file waits for another look.
        QTest::newRow("first look at a quiet file") << "a.pdf" << false << 60 << 60 << qint64(-1)
                                                    << qint64(8) << false;
        QTest::newRow("second look, same size") << "a.pdf" << false << 60 << 60 << qint64(8)
                                                << qint64(8) << true;
        QTest::newRow("second look, it grew") << "a.pdf" << false << 60 << 60 << qint64(8)
                                              << qint64(16) << false;
        // Either time alone holds a file back. A file moved into the folder can carry an old
        // modification time, so the arrival time has to count as well.
        QTest::newRow("arrived 2 s ago") << "a.pdf" << false << 2 << 60 << qint64(8) << qint64(8)
                                         << false;
        QTest::newRow("written 2 s ago") << "a.pdf" << false << 60 << 2 << qint64(8) << qint64(8)
                                         << false;
        // The limit is inclusive: 3 s passes, while the 2 s rows above fail.
        QTest::newRow("quiet for 3 s") << "a.pdf" << false << 3 << 3 << qint64(8) << qint64(8)
                                       << true;
    }

    void readiness()
    {
        QFETCH(QString, name);
        QFETCH(bool, immediate);
        QFETCH(int, addedSecondsAgo);
        QFETCH(int, modifiedSecondsAgo);
        QFETCH(qint64, previousSize);
        QFETCH(qint64, size);
        QFETCH(bool, ready);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // isReady reads the previous size from this table and writes the current one back.
        QHash<QString, qint64> lastSize;
        // The entry is left out for -1, because a file never looked at must differ from one seen
        // with some size.
        if (previousSize >= 0)
            lastSize.insert("/d/" + name, previousSize);
        // Both ages are taken from the same now that is handed to isReady, so a row's 3 s is
        // exactly 3 s however slowly the test runs.
        const OrganizerReadiness::Look look{now.addSecs(-addedSecondsAgo),
                                            now.addSecs(-modifiedSecondsAgo), size};
        QCOMPARE(OrganizerReadiness::isReady("/d/" + name, name, immediate, look, now, lastSize),
                 ready);
        // In the row that grew, 8 must have become 16, so that the next look compares with the
        // newer size. No row has size 0, so a missing entry, which reads as 0, would be noticed.
        if (!immediate && !OrganizerReadiness::isIncompleteDownload(name))
            QCOMPARE(lastSize.value("/d/" + name), size); // every look records the size
    }

    void firstMatchingRuleOnlyAndNumberedNames()
    {
        // shot.png fits both the first and the second rule; the order of the list decides, and
        // Images gets it.
        m_rules = {rule("Images", m_downloads, at("Pictures"), {FileKind::images}),
                   rule("PNGs", m_downloads, at("PNG"), {}, "png"),
                   rule("PDFs", m_downloads, at("Docs"), {FileKind::pdfs})};
        QVERIFY(writeFile(at("Downloads/shot.png")));
        QVERIFY(writeFile(at("Downloads/report.pdf"), "new"));
        QVERIFY(writeFile(at("Downloads/movie.mp4.crdownload")));
        // With report.pdf and report 2.pdf already taken, the incoming file must become report
        // 3.pdf. Neither existing file may be overwritten.
        QVERIFY(writeFile(at("Docs/report.pdf")));
        QVERIFY(writeFile(at("Docs/report 2.pdf")));
        QCOMPARE(organizeNow(m_downloads), 2);
        QCOMPARE(names(at("Pictures")), QStringList{"shot.png"});
        // A rule that got no file does not even have its destination folder created.
        QVERIFY(!QFileInfo::exists(at("PNG")));
        // A space sorts before a dot, so the numbered names come ahead of report.pdf.
        QCOMPARE(names(at("Docs")), (QStringList{"report 2.pdf", "report 3.pdf", "report.pdf"}));
        QCOMPARE(names(m_downloads), QStringList{"movie.mp4.crdownload"});
        QCOMPARE(m_organizer->log().size(), 2);
        QCOMPARE(m_organizer->log().first().rule, QStringLiteral("PDFs")); // newest first
        QCOMPARE(m_organizer->log().first().to.toLocalFile(), at("Docs/report 3.pdf"));
    }

    void aDestinationInsideItsSourceStaysPut()
    {
        // Installers and Project are both folders and both match. The destination has to be passed
        // over, or it would be moved into itself, so the count is 1 and not 2.
        m_rules = {rule("Folders", m_downloads, at("Downloads/Installers"), {FileKind::folders})};
        QDir().mkpath(at("Downloads/Installers"));
        QDir().mkpath(at("Downloads/Project"));
        QCOMPARE(organizeNow(m_downloads), 1);
        QCOMPARE(names(m_downloads), QStringList{"Installers"});
        QCOMPARE(names(at("Downloads/Installers")), QStringList{"Project"});
        // A folder holding the destination further down is never moved into it either.
        m_rules = {rule("Folders", at("outer"), at("outer/a/b"), {FileKind::folders})};
        // The only entry in outer is a, which contains the destination. Moving it to outer/a/b
        // would put it inside itself, hence a count of 0.
        QDir().mkpath(at("outer/a/b"));
        QCOMPARE(organizeNow(at("outer")), 0);
    }

    void aFileJustMovedIsLeftAloneByTheNextRule()
    {
        m_rules = {rule("A", m_downloads, at("Inbox"), {FileKind::pdfs}),
                   rule("B", at("Inbox"), at("Archive"), {FileKind::pdfs})};
        QVERIFY(writeFile(at("Downloads/a.pdf")));
        QCOMPARE(organizeNow(m_downloads), 1);
        // a.pdf matches rule B, but the organizer itself put it here. Even an immediate run leaves
        // it, so one file is not passed along a chain of rules.
        QCOMPARE(organizeNow(at("Inbox")), 0);
        QVERIFY(QFileInfo::exists(at("Inbox/a.pdf")));
        // Something else in the same folder is taken.
        QVERIFY(writeFile(at("Inbox/b.pdf")));
        QCOMPARE(organizeNow(at("Inbox")), 1);
        QCOMPARE(names(at("Archive")), QStringList{"b.pdf"});
    }

    void theLogKeepsTheNewest200()
    {
        m_rules = {rule("Text", m_downloads, at("Out"), {}, "txt")};
        // The number is padded to three digits, f000.txt to f249.txt, giving 250 distinct names
        // and 50 moves more than the log holds.
        for (int i = 0; i < 250; ++i)
            QVERIFY(writeFile(at(QStringLiteral("Downloads/f%1.txt").arg(i, 3, 10, QChar('0')))));
        QSignalSpy changed(m_organizer.get(), &Organizer::logChanged);
        // The limit applies to the log only: each of the 250 files is moved, though 50 of the
        // moves have no entry afterwards.
        QCOMPARE(organizeNow(m_downloads), 250);
        QCOMPARE(m_organizer->log().size(), 200);
        QCOMPARE(names(at("Out")).size(), 250);
        QVERIFY(changed.count() > 0);
    }

    void undoPutsBackOrKeepsTheEntry()
    {
        m_rules = {rule("PDFs", m_downloads, at("Docs"), {FileKind::pdfs})};
        QVERIFY(writeFile(at("Downloads/a.pdf"), "a"));
        QVERIFY(writeFile(at("Downloads/b.pdf"), "b"));
        QVERIFY(writeFile(at("Downloads/c.pdf"), "c"));
        QCOMPARE(organizeNow(m_downloads), 3);
        // A copy, because each successful undo removes an entry from the organizer's own log while
        // the lookups below still need them.
        const auto log = m_organizer->log();
        // Finds a move by the file's original name. The name must be one of the three moved above,
        // as the search result is dereferenced without a check.
        auto entryFor = [&](const QString& name) {
            return *std::find_if(log.cbegin(), log.cend(), [&](const OrganizerMove& m) {
                return m.from.fileName() == name;
            });
        };
        // The user deleted the moved file: nothing to put back, the entry stays.
        QVERIFY(QFile::remove(at("Docs/a.pdf")));
        QVERIFY(!m_organizer->undo(entryFor("a.pdf")));
        QCOMPARE(m_organizer->log().size(), 3);
        // Something new took the old name: back under the next free one.
        QVERIFY(writeFile(at("Downloads/b.pdf"), "new b"));
        QVERIFY(m_organizer->undo(entryFor("b.pdf")));
        QCOMPARE(m_organizer->log().size(), 2);
        // Reading the contents tells the two files apart: "b" is the one put back, and "new b"
        // keeps the name it took.
        QFile back(at("Downloads/b 2.pdf"));
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("b"));
        // All the rest.
        m_organizer->undoAll();
        // Three entries, less b.pdf undone above and c.pdf undone just now, leave one. A failed
        // undo does not stop undoAll from handling the others.
        QCOMPARE(m_organizer->log().size(), 1); // a.pdf's entry: its file is gone
        QVERIFY(QFileInfo::exists(at("Downloads/c.pdf")));
    }

    void watchesFollowTheEnabledRules()
    {
        // A and B name the same folder, B with a trailing slash. They must share one watch, so
        // paths are compared in resolved form.
        m_rules = {rule("A", m_downloads, at("Out"), {FileKind::pdfs}),
                   rule("B", m_downloads + "/", at("Out2"), {FileKind::images}),
                   rule("C", at("Desktop"), at("Out3"), {FileKind::pdfs})};
        m_rules[2].enabled = false;
        m_organizer->syncWatchers();
        QVERIFY(m_organizer->watchedPaths().isEmpty()); // not before start
        m_organizer->start();
        QCOMPARE(m_organizer->watchedPaths(), QStringList{Organizer::resolve(m_downloads)});
        m_rules[0].enabled = false;
        m_organizer->syncWatchers();
        // B still needs Downloads, so turning A off must not drop the watch they share.
        QCOMPARE(m_organizer->watchedPaths().size(), 1);
        m_rules[1].enabled = false;
        m_rules[2].enabled = true;
        m_organizer->syncWatchers();
        QCOMPARE(m_organizer->watchedPaths(), QStringList{Organizer::resolve(at("Desktop"))});
    }

    void aSettledFileIsMovedOnItsOwn()
    {
        // Real time: the file must be quiet for 3 s and look the same twice.
        m_rules = {rule("PDFs", m_downloads, at("Docs"), {FileKind::pdfs})};
        // Started before the files are written, so their arrival has to be noticed without any
        // call from the test.
        m_organizer->start();
        QVERIFY(writeFile(at("Downloads/fresh.pdf")));
        QVERIFY(writeFile(at("Downloads/movie.mp4.part")));
        // The limit is far above the 3 s of quiet plus the second look, which leaves room for a
        // slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(at("Docs/fresh.pdf")), 20000);
        QCOMPARE(names(m_downloads), QStringList{"movie.mp4.part"});
        QCOMPARE(m_organizer->log().size(), 1);
    }

    void runAllNowCountsCopiesToAnotherFileSystem()
    {
        // /dev/shm is a tmpfs: another file system than the temporary folder's.
        QTemporaryDir other(QStringLiteral("/dev/shm/tessaly-organizer-XXXXXX"));
        // Fails here, rather than in a puzzling way later, if no folder can be made in /dev/shm.
        QVERIFY(other.isValid());
        m_rules = {rule("PDFs", m_downloads, other.path() + "/Docs", {FileKind::pdfs}),
                   rule("Text", m_downloads, at("Text"), {}, "txt")};
        QVERIFY(writeFile(at("Downloads/a.pdf"), QByteArray(1 << 20, 'p')));
        QVERIFY(writeFile(at("Downloads/b.txt")));
        // An optional keeps "not answered yet" apart from an answer of 0, which the second half of
        // this test expects.
        std::optional<int> moved;
        m_organizer->runAllNow([&moved](int n) { moved = n; });
        QVERIFY(!moved); // the listing runs on a worker
        QTRY_VERIFY(moved.has_value());
        // One copy to the tmpfs plus one move within the file system. The answer therefore has to
        // wait for the worker's copy, unlike the count from organizeNow.
        QCOMPARE(*moved, 2);
        QCOMPARE(QFileInfo(other.path() + "/Docs/a.pdf").size(), qint64(1 << 20));
        QVERIFY(!QFileInfo::exists(at("Downloads/a.pdf")));
        QCOMPARE(m_organizer->log().size(), 2);

        // Nothing enabled: nothing moved, still answered.
        m_rules.clear();
        // Without this the next wait would be satisfied by the 2 left from the first run.
        moved.reset();
        m_organizer->runAllNow([&moved](int n) { moved = n; });
        QTRY_VERIFY(moved.has_value());
        QCOMPARE(*moved, 0);
    }

    // Having a problem and being runnable are separate. A missing source or a file in the wrong
    // place is reported but the rule stays runnable; in these rows only the root and an empty
    // source stop it.
    void ruleProblems_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("saying");
        QTest::addColumn<bool>("runnable");
        QTest::newRow("fine") << "Downloads" << "Sorted" << QString() << true;
        // A destination that does not exist yet is no problem, since a move creates it.
        QTest::newRow("no destination yet") << "Downloads" << "Sorted/New" << QString() << true;
        QTest::newRow("root") << "/" << "Sorted" << "whole disk" << false;
        QTest::newRow("missing source") << "Gone" << "Sorted" << "does not exist yet" << true;
        QTest::newRow("source is a file") << "note.txt" << "Sorted" << "is a file" << true;
        QTest::newRow("into itself") << "Downloads" << "Downloads" << "into the folder" << true;
        QTest::newRow("destination is a file") << "Downloads" << "note.txt" << "is a file" << true;
        QTest::newRow("no source") << "" << "Sorted" << "Choose a folder" << false;
    }
    void ruleProblems()
    {
        QFETCH(QString, source);
        QFETCH(QString, destination);
        QFETCH(QString, saying);
        QFETCH(bool, runnable);
        QVERIFY(writeFile(at("note.txt")));
        // "/" and the empty path must reach the check unchanged. Passing an empty path through at
        // would turn it into the temporary folder and hide the "no source" case.
        auto inTemp = [this](const QString& p) { return p.startsWith(u'/') || p.isEmpty() ? p : at(p); };
        const OrganizerRule r = rule("R", inTemp(source), inTemp(destination), {});
        const QString problem = OrganizerRuleCheck::problem(r);
        // A rule without a problem must give an empty text. Otherwise only a telling part is
        // looked for, so the full wording can change without breaking the row.
        if (saying.isEmpty())
            QCOMPARE(problem, QString());
        else
            QVERIFY2(problem.contains(saying), qPrintable(problem));
        QCOMPARE(OrganizerRuleCheck::isRunnable(r), runnable);
    }

    void aRuleOnTheRootNeverRuns()
    {
        // Were "/" organized, the listing handed in (harmless files of ours) would be moved.
        QVERIFY(writeFile(at("Junk/a.txt")));
        m_rules = {rule("Everything", QStringLiteral("/"), at("Sorted"), {}, "txt")};
        m_organizer->start();
        // The root has to be refused on three separate paths: the watch set up by start, a direct
        // call to organize, and runAllNow.
        QVERIFY(!m_organizer->watchedPaths().contains(QStringLiteral("/")));
        QCOMPARE(m_organizer->organize(QStringLiteral("/"), DirectoryListing::list(at("Junk")), true),
                 0);
        QVERIFY(QFileInfo::exists(at("Junk/a.txt")));
        std::optional<int> moved;
        m_organizer->runAllNow([&moved](int n) { moved = n; });
        // A refused rule must still lead to an answer, or the caller of runAllNow would wait
        // without end.
        QTRY_VERIFY(moved.has_value());
        QCOMPARE(*moved, 0);
    }

    void aDestinationThatCannotTakeTheFileLosesNothing_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("full") << false;
        QTest::newRow("read-only") << true;
    }
    void aDestinationThatCannotTakeTheFileLosesNothing()
    {
        QFETCH(bool, readOnly);
        // The 64 KiB mount is a quarter of the size of the 256 KiB file, so the copy is bound to
        // run out of space part way.
        TmpfsMount small(64 * 1024);
        QVERIFY2(small.isMounted(), qPrintable(small.error()));
        // Docs has to be made before the remount below, after which nothing can be created there.
        QVERIFY(QDir().mkpath(small.filePath(QStringLiteral("Docs"))));
        if (readOnly) {
            // The remount changes the existing mount in place and keeps Docs. mount returns 0 on
            // success and needs the right to mount file systems.
            QCOMPARE(::mount("tmpfs", QFile::encodeName(small.path()).constData(), "tmpfs",
                             MS_REMOUNT | MS_RDONLY, nullptr),
                     0);
        }
        const QByteArray bytes(256 * 1024, 'p');
        QVERIFY(writeFile(at("Downloads/big.pdf"), bytes));
        m_rules = {rule("PDFs", m_downloads, small.filePath(QStringLiteral("Docs")),
                        {FileKind::pdfs})};
        // Only the read-only case is expected to show up in the rule check. The run is started
        // regardless, to see that the file survives the attempt.
        if (readOnly)
            QVERIFY(OrganizerRuleCheck::problem(m_rules.first()).contains("cannot be written"));
        std::optional<int> moved;
        m_organizer->runAllNow([&moved](int n) { moved = n; });
        QTRY_VERIFY(moved.has_value());
        QCOMPARE(*moved, 0);
        QFile source(at("Downloads/big.pdf"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Compares every byte, not just the size, since the source must come through the failed
        // move untouched.
        QCOMPARE(source.readAll(), bytes);
        QCOMPARE(names(small.filePath(QStringLiteral("Docs"))), QStringList());
        QVERIFY(m_organizer->log().isEmpty());
    }

    // A folder moved to another file system: copied under a hidden name, and its source removed
    // only when nothing in it changed while it was copied.
    void aMoveAcrossKeepsASourceThatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("moved");
        QTest::newRow("unchanged") << QString() << true;
        QTest::newRow("a file grows while copied") << u"grow"_qs << false;
        QTest::newRow("a file added after the copy passed") << u"add"_qs << false;
    }
    void aMoveAcrossKeepsASourceThatChanged()
    {
        QFETCH(QString, change);
        QFETCH(bool, moved);
        // 32 MiB leaves ample room for the 6 MiB album, so a refused move can only come from the
        // change made during the copy.
        TmpfsMount other(32 << 20);
        QVERIFY2(other.isMounted(), qPrintable(other.error()));
        const QString docs = other.filePath(u"Docs"_qs);
        const QByteArray big(6 << 20, 'b');
        QVERIFY(writeFile(at("Downloads/album/big.bin"), big));
        QVERIFY(writeFile(at("Downloads/album/note.txt"), "n"));
        m_rules = {rule("Folders", m_downloads, docs, {FileKind::folders})};
        // Atomic because the observer runs on the worker while this object belongs to the test's
        // thread.
        std::atomic<bool> changed = false;
        m_organizer->setChunkObserver([&](const std::atomic<bool>&) {
            // exchange returns the old value, so the first call makes the change and later calls
            // return at once. Without it the file would grow with each chunk, and the size
            // expected below would be wrong.
            if (change.isEmpty() || changed.exchange(true))
                return;
            if (change == u"grow"_qs) {
                QFile f(at("Downloads/album/big.bin"));
                QVERIFY(f.open(QIODevice::Append));
                f.write("more");
            } else {
                // The new file may have no copy at the destination, so removing the source folder
                // would lose it.
                QVERIFY(writeFile(at("Downloads/album/late.txt"), "late"));
            }
        });
        std::optional<int> count;
        m_organizer->runAllNow([&count](int n) { count = n; });
        QTRY_VERIFY_WITH_TIMEOUT(count.has_value(), 20000);
        // A move whose source had to be kept counts as no move and gets no log entry, but the
        // callback still comes.
        QCOMPARE(*count, moved ? 1 : 0);
        QCOMPARE(m_organizer->log().size(), moved ? 1 : 0);
        // No working copy is ever left behind.
        const QStringList there = QDir(docs).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::NoDotAndDotDot);
        QCOMPARE(there, moved ? QStringList{u"album"_qs} : QStringList());
        if (moved) {
            QVERIFY(!QFileInfo::exists(at("Downloads/album")));
            QCOMPARE(QFileInfo(docs + u"/album/big.bin"_qs).size(), qint64(big.size()));
        } else {
            // The source keeps what was written to it meanwhile: 6291456 bytes, plus the 4 of
            // "more" in the grow case.
            QCOMPARE(QFileInfo(at("Downloads/album/big.bin")).size(),
                     qint64(big.size() + (change == u"grow"_qs ? 4 : 0)));
            QVERIFY(QFileInfo::exists(at("Downloads/album/note.txt")));
            QCOMPARE(QFileInfo::exists(at("Downloads/album/late.txt")), change == u"add"_qs);
        }
    }

    void cancellingDropsTheCopyAndKeepsTheSource()
    {
        TmpfsMount other(32 << 20);
        QVERIFY2(other.isMounted(), qPrintable(other.error()));
        const QString docs = other.filePath(u"Docs"_qs);
        const QByteArray big(12 << 20, 'b');
        QVERIFY(writeFile(at("Downloads/big.pdf"), big));
        m_rules = {rule("PDFs", m_downloads, docs, {FileKind::pdfs})};
        // Set by the worker once a copy is under way, so the test does not cancel before there is
        // something to cancel.
        std::atomic<bool> inFlight = false;
        // Starts with a placeholder, so that the empty list expected later proves the observer
        // really looked.
        QStringList shownDuringCopy{u"not looked"_qs};
        m_organizer->setChunkObserver([&](const std::atomic<bool>& cancelled) {
            // The copy is under a hidden working name: the folder shows nothing half made.
            if (!inFlight)
                shownDuringCopy = QDir(docs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            // Set after the listing is stored. The test thread waits for this flag before it reads
            // the list, so the two never touch it at the same time.
            inFlight = true;
            // Holds the copy open until cancel is called. The deadline keeps the worker from
            // hanging if that never happens.
            QDeadlineTimer deadline(20000);
            while (!cancelled && !deadline.hasExpired())
                QThread::msleep(5);
        });
        QCOMPARE(organizeNow(m_downloads), 0); // finishes later, on the worker
        QTRY_VERIFY(inFlight.load());
        m_organizer->cancel();
        // Delivers anything the worker has queued for this thread, so a move wrongly reported as
        // finished would reach the log before it is checked.
        QCoreApplication::processEvents();
        QCOMPARE(shownDuringCopy, QStringList());
        // Looked at without a waiting loop: the hidden working copy has to be gone by now.
        QCOMPARE(QDir(docs).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(QFileInfo(at("Downloads/big.pdf")).size(), qint64(big.size()));
        QVERIFY(m_organizer->log().isEmpty());
    }

    void undoAcrossFileSystemsCopiesOnTheWorker()
    {
        TmpfsMount other(32 << 20);
        QVERIFY2(other.isMounted(), qPrintable(other.error()));
        const QByteArray big(6 << 20, 'u');
        QVERIFY(writeFile(at("Downloads/big.pdf"), big));
        m_rules = {rule("PDFs", m_downloads, other.filePath(u"Docs"_qs), {FileKind::pdfs})};
        // 0 because the copy has only been handed to the worker. The log entry appears when it is
        // finished, which is what the next line waits for.
        QCOMPARE(organizeNow(m_downloads), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_organizer->log().size(), 1, 20000);
        QVERIFY(!QFileInfo::exists(at("Downloads/big.pdf")));

        // Guards threads, which the observer fills on the worker and the test reads at the end.
        QMutex mutex;
        QSet<QThread*> threads;
        // Installed only after the first move is complete, so the set holds threads from the undo
        // alone.
        m_organizer->setChunkObserver([&](const std::atomic<bool>&) {
            QMutexLocker lock(&mutex);
            threads.insert(QThread::currentThread());
        });
        // true here does not mean the file is back yet. The entry leaves the log when the copy is
        // done, so the test waits for that before looking at the files.
        QVERIFY(m_organizer->undo(m_organizer->log().first()));
        QTRY_VERIFY_WITH_TIMEOUT(m_organizer->log().isEmpty(), 20000);
        QCOMPARE(QFileInfo(at("Downloads/big.pdf")).size(), qint64(big.size()));
        QCOMPARE(QDir(other.filePath(u"Docs"_qs))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QMutexLocker lock(&mutex);
        // Without a recorded call the next check would pass on an empty set and prove nothing.
        QVERIFY(!threads.isEmpty());
        QVERIFY(!threads.contains(QThread::currentThread()));
    }
};

// Gives the tests a QCoreApplication, whose event loop delivers the worker's answers, without
// needing a display.
QTEST_GUILESS_MAIN(TestOrganizer)
#include "tst_organizer.moc"
