#include "FileTags.h"
#include "TagIndex.h"
#include "TagScanner.h"
#include "XattrFolder.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

#include <sys/stat.h>

namespace {
bool makeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

bool setRaw(const QString& path, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), "user.xdg.tags", value.constData(),
                      size_t(value.size()), 0) == 0;
}

QByteArray raw(const QString& path)
{
    char buf[1024];
    const ssize_t n =
        ::getxattr(QFile::encodeName(path).constData(), "user.xdg.tags", buf, sizeof buf);
    return n < 0 ? QByteArray("<none>") : QByteArray(buf, int(n));
}

timespec changeTime(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ctim;
}

// Waits until a scan of the tag indexes finishes: the one running now, or a fresh one.
bool scanFinished()
{
    QObject context;
    bool done = false;
    TagIndex::refreshLabelNames(&context, [&done](const QStringList&) { done = true; });
    return QTest::qWaitFor([&done] { return done; }, 10000);
}

QStringList paths(const QList<QUrl>& urls)
{
    QStringList out;
    for (const QUrl& url : urls)
        out << url.toLocalFile();
    out.sort();
    return out;
}
} // namespace

class TestTags final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString root() const { return m_dir->path(); }
    QString at(const QString& rel) const { return m_dir->filePath(rel); }

private Q_SLOTS:
    void initTestCase()
    {
        m_dir = makeXattrFolder();
        QVERIFY2(m_dir, "no folder with user extended attributes found");
        TagIndex::setSearchRoot(root());
    }

    void parseAndFormat_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("two") << QByteArray("Work,Blue") << QStringList{u"Work"_qs, u"Blue"_qs};
        QTest::newRow("empty pieces") << QByteArray(",a,,b,") << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("spaces kept") << QByteArray("my tag") << QStringList{u"my tag"_qs};
        QTest::newRow("utf-8") << QByteArray("Büro") << QStringList{u"Büro"_qs};
        QTest::newRow("nothing") << QByteArray() << QStringList{};
    }
    void parseAndFormat()
    {
        QFETCH(QByteArray, value);
        QFETCH(QStringList, tags);
        QCOMPARE(FileTags::parse(value), tags);
        QCOMPARE(FileTags::parse(FileTags::format(tags)), tags);
    }

    void readWriteOnRealFiles()
    {
        const QString file = at(u"rw/file.txt"_qs);
        QVERIFY(makeFile(file));
        QCOMPARE(FileTags::read(file), QStringList{});
        QVERIFY(FileTags::write(file, {u"A"_qs, u"B c"_qs}));
        QCOMPARE(raw(file), QByteArray("A,B c"));
        QCOMPARE(FileTags::read(file), (QStringList{u"A"_qs, u"B c"_qs}));
        QVERIFY(FileTags::write(file, {}));
        QCOMPARE(raw(file), QByteArray("<none>"));
        QVERIFY(FileTags::write(file, {})); // nothing to remove is fine
        QCOMPARE(FileTags::read(at(u"rw/missing"_qs)), QStringList{});
        QVERIFY(!FileTags::write(at(u"rw/missing"_qs), {u"A"_qs}));
    }

    void addAndRemove()
    {
        const QString a = at(u"ar/a.txt"_qs);
        const QString b = at(u"ar/b.txt"_qs);
        QVERIFY(makeFile(a));
        QVERIFY(makeFile(b));
        QVERIFY(setRaw(a, "Work,Blue"));
        const timespec before = changeTime(a);
        QTest::qWait(20);
        TagIndex::addTag(u"Work"_qs, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        // A file that already has the tag is not written again.
        const timespec after = changeTime(a);
        QVERIFY(before.tv_sec == after.tv_sec && before.tv_nsec == after.tv_nsec);
        QCOMPARE(raw(a), QByteArray("Work,Blue"));
        QCOMPARE(raw(b), QByteArray("Work"));
        // Exact comparison: a tag differing in case is another tag.
        TagIndex::addTag(u"work"_qs, {QUrl::fromLocalFile(b)});
        QCOMPARE(raw(b), QByteArray("Work,work"));
        // Tags that cannot be stored are refused, not split.
        TagIndex::addTag(u"x,y"_qs, {QUrl::fromLocalFile(b)});
        TagIndex::addTag(QString(), {QUrl::fromLocalFile(b)});
        QCOMPARE(raw(b), QByteArray("Work,work"));

        // Removing a tag the file carries twice leaves none.
        QVERIFY(setRaw(a, "Work,Blue,Work"));
        TagIndex::removeTag(u"Work"_qs, {QUrl::fromLocalFile(a)});
        QCOMPARE(raw(a), QByteArray("Blue"));
        TagIndex::removeTag(u"Blue"_qs, {QUrl::fromLocalFile(a)});
        QCOMPARE(raw(a), QByteArray("<none>"));
    }

    // The scan finds tagged files and folders; hidden folders, hidden files and links are
    // not entered.
    void scannerRules()
    {
        const QString base = at(u"scan"_qs);
        QVERIFY(makeFile(base + u"/top.txt"_qs));
        QVERIFY(makeFile(base + u"/deep/er/inner.txt"_qs));
        QVERIFY(makeFile(base + u"/.hidden/secret.txt"_qs));
        QVERIFY(makeFile(base + u"/.dotfile"_qs));
        QVERIFY(makeFile(base + u"/plain.txt"_qs));
        QVERIFY(QDir().mkpath(base + u"/Tagged folder"_qs));
        QVERIFY(QFile::link(base + u"/deep"_qs, base + u"/link-to-deep"_qs));
        QVERIFY(QFile::link(base + u"/top.txt"_qs, base + u"/link-to-top"_qs));
        for (const QString& rel :
             {u"/top.txt"_qs, u"/deep/er/inner.txt"_qs, u"/.hidden/secret.txt"_qs, u"/.dotfile"_qs,
              u"/Tagged folder"_qs})
            QVERIFY(setRaw(base + rel, "Project,None,,Blue"));
        QVERIFY(setRaw(base + u"/plain.txt"_qs, "Other"));

        TagScanner::Options options;
        options.tags = {u"Project"_qs};
        options.dutyCycle = 1.0;
        const TagScanner::Result result = TagScanner::scan(base, options);
        QStringList found = result.pathsByTag.value(u"Project"_qs);
        found.sort();
        QCOMPARE(found, (QStringList{base + u"/Tagged folder"_qs, base + u"/deep/er/inner.txt"_qs,
                                     base + u"/top.txt"_qs}));
        QCOMPARE(result.tagsInUse,
                 (QSet<QString>{u"Project"_qs, u"None"_qs, u"Blue"_qs, u"Other"_qs}));
        QVERIFY(!result.cancelled);

        const QStringList offered =
            TagIndex::labelNames(QStringList(result.tagsInUse.cbegin(), result.tagsInUse.cend()));
        QVERIFY(!offered.contains(u"None"_qs));
        QVERIFY(!offered.contains(QString()));
        QCOMPARE(offered.count(u"Blue"_qs), 1);
        QVERIFY(offered.contains(u"Project"_qs));
        QVERIFY(offered.contains(u"Gray"_qs));
        QCOMPARE(TagIndex::labelNames(QStringList{u""_qs, u"  "_qs}),
                 (QStringList{u"Red"_qs, u"Orange"_qs, u"Yellow"_qs, u"Green"_qs, u"Blue"_qs,
                              u"Purple"_qs, u"Gray"_qs}));
    }

    // Two holders share one index; the last release forgets it.
    void sharedAndCounted()
    {
        const QString file = at(u"shared/one.txt"_qs);
        QVERIFY(makeFile(file));
        QVERIFY(setRaw(file, "Shared"));
        QCOMPARE(TagIndex::liveCount(), 0);
        TagIndex* first = TagIndex::acquire(u"Shared"_qs);
        TagIndex* second = TagIndex::acquire(u"Shared"_qs);
        QCOMPARE(first, second);
        QCOMPARE(first->refs(), 2);
        QCOMPARE(TagIndex::liveCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(paths(first->urls()), QStringList{file}, 5000);
        TagIndex::release(first);
        QCOMPARE(TagIndex::liveCount(), 1);
        QCOMPARE(second->refs(), 1);
        QPointer<TagIndex> gone(second);
        TagIndex::release(second);
        QCOMPARE(TagIndex::liveCount(), 0);
        QTRY_VERIFY(gone.isNull());
        TagIndex* fresh = TagIndex::acquire(u"Shared"_qs);
        QCOMPARE(fresh->refs(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(paths(fresh->urls()), QStringList{file}, 5000);
        TagIndex::release(fresh);
    }

    // 800 tagged files list only the first 500.
    void cappedAt500()
    {
        const QString base = at(u"many"_qs);
        QVERIFY(QDir().mkpath(base));
        for (int i = 0; i < 800; ++i) {
            const QString file = base + u"/f%1"_qs.arg(i);
            QVERIFY(makeFile(file));
            QVERIFY(setRaw(file, "Many"));
        }
        TagIndex* index = TagIndex::acquire(u"Many"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(index->urls().size(), 500, 10000);
        QVERIFY(scanFinished()); // a further scan publishes no more either
        QCOMPARE(index->urls().size(), 500);
        TagIndex::release(index);
    }

    // Tagging and untagging through Tessaly shows at once; a change made by another program is
    // picked up by the next scan; unchanged results are not republished.
    void keptCurrent()
    {
        TagIndex::setRescanInterval(1500);
        const QString a = at(u"live/a.txt"_qs);
        const QString b = at(u"live/b.txt"_qs);
        QVERIFY(makeFile(a));
        QVERIFY(makeFile(b));
        TagIndex* index = TagIndex::acquire(u"Live"_qs);
        QSignalSpy changed(index, &TagIndex::urlsChanged);
        QVERIFY(scanFinished()); // the first scan finds nothing: no change to publish
        QCOMPARE(changed.count(), 0);
        QVERIFY(index->urls().isEmpty());

        TagIndex::addTag(u"Live"_qs, {QUrl::fromLocalFile(a)});
        QCOMPARE(paths(index->urls()), QStringList{a}); // at once, no scan needed
        QCOMPARE(changed.count(), 1);

        QVERIFY(setRaw(b, "Live")); // another program tags b
        QTRY_COMPARE_WITH_TIMEOUT(paths(index->urls()), (QStringList{a, b}), 6000);
        const int afterScan = changed.count();
        QVERIFY(scanFinished()); // one more scan with the same result
        QCOMPARE(changed.count(), afterScan);

        TagIndex::removeTag(u"Live"_qs, {QUrl::fromLocalFile(a)});
        QCOMPARE(paths(index->urls()), QStringList{b});
        TagIndex::release(index);
        TagIndex::setRescanInterval(TagIndex::defaultRescanMs);
    }

    void refreshedLabelNames()
    {
        const QString file = at(u"labels/x"_qs);
        QVERIFY(makeFile(file));
        QVERIFY(setRaw(file, "Zeta Label"));
        QObject context;
        QStringList names;
        TagIndex::refreshLabelNames(&context, [&](const QStringList& n) { names = n; });
        QTRY_VERIFY_WITH_TIMEOUT(names.contains(u"Zeta Label"_qs), 5000);
        QCOMPARE(TagIndex::labelNames(), names);
        QVERIFY(!names.contains(u"None"_qs));
        QCOMPARE(names.count(u"Blue"_qs), 1);
    }

    // A scan reads the files, then Tessaly tags one and untags another before the scan's
    // result arrives: the result must not bring the old state back, not even for a moment.
    void scanInFlightKeepsLocalChanges()
    {
        const QString dropped = at(u"inflight/dropped.txt"_qs);
        const QString untagged = at(u"inflight/untagged.txt"_qs);
        QVERIFY(makeFile(dropped));
        QVERIFY(makeFile(untagged));
        QVERIFY(setRaw(untagged, "Flight"));
        // Shared with the hook: a walk that began before the hook is cleared still runs its
        // copy of it, possibly after this function has returned.
        struct Gate {
            QSemaphore walked;
            QSemaphore go;
            std::atomic<bool> hold{true};
        };
        const auto gate = std::make_shared<Gate>();
        TagIndex::setAfterWalkHook([gate] {
            if (gate->hold.exchange(false)) {
                gate->walked.release();
                gate->go.acquire();
            }
        });
        QSemaphore& go = gate->go;
        TagIndex* index = TagIndex::acquire(u"Flight"_qs);
        QVERIFY(gate->walked.tryAcquire(1, 10000)); // the walk saw the old tags

        QSignalSpy changed(index, &TagIndex::urlsChanged);
        TagIndex::addTag(u"Flight"_qs, {QUrl::fromLocalFile(dropped)});
        TagIndex::removeTag(u"Flight"_qs, {QUrl::fromLocalFile(untagged)});
        QCOMPARE(paths(index->urls()), QStringList{dropped});
        const int shownChanges = changed.count();

        // Waiters are answered when the scan in flight has been handled.
        bool handled = false;
        QObject context;
        TagIndex::refreshLabelNames(&context, [&](const QStringList&) { handled = true; });
        go.release();
        QTRY_VERIFY_WITH_TIMEOUT(handled, 10000);
        QCOMPARE(paths(index->urls()), QStringList{dropped});
        QCOMPARE(changed.count(), shownChanges);
        TagIndex::setAfterWalkHook({});
        TagIndex::release(index);
    }
};

QTEST_GUILESS_MAIN(TestTags)
#include "tst_tags.moc"
