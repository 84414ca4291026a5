// Zone controllers over real folders: the first-run layout's zones dividing a Desktop, pins and
// manual order from drops, shelf and tag zones (real extended attributes), selection and keys,
// file operations, awkward names and sources, and a folder of 10,000 files.
#include "AppStore.h"
#include "DirectoryModel.h"
#include "FileActions.h"
#include "FileTags.h"
#include "SettingsCodec.h"
#include "TagIndex.h"
#include "XattrFolder.h"
#include "ZoneBus.h"
#include "ZoneController.h"
#include "ZoneFocusSearch.h"
#include "ZoneListing.h"

#include <QJsonObject>

#include <QApplication>
#include <QProcess>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Truncates a file that already exists and returns true only when every byte was taken, so a test
// stops at a failed setup instead of at a puzzling listing. Empty data also succeeds, since 0
// bytes written equals size 0; largeFolder() relies on that.
bool writeFile(const QString& path, const QByteArray& data = "x")
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Files whose names are raw bytes (not valid UTF-8), removed by raw name at the end: the
// temporary folder cannot remove what it cannot name.
QList<QByteArray> rawFiles;

// Goes through the system call because a QString cannot carry these bytes unchanged. The path is
// recorded before the open, so cleanupTestCase() tries to remove it whatever happens here. O_EXCL
// makes the call fail if the name is already there.
bool writeRaw(const QByteArray& path)
{
    rawFiles << path;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Keeps the order of the listing, so comparing the result with a QStringList checks sorting as
// well as membership.
QStringList names(const QList<FileEntry>& files)
{
    QStringList out;
    for (const FileEntry& f : files)
        out << f.name;
    return out;
}

// Builds a zone that belongs to no store, for tests that need one shelf or tag zone apart from the
// layout's three.
WidgetModelPtr zoneModel(const ConfigMap& config)
{
    WidgetItem item;
    item.kind = WidgetKind::zone;
    item.config = config;
    return std::make_shared<WidgetModel>(item);
}

// Done: listed once, nothing scheduled or computing.
bool settled(const ZoneController& zone)
{
    return zone.loaded() && !zone.isRefreshing();
}

} // namespace

// Runs real controllers over real folders. init() points the three layout zones at a new Desktop
// folder; a test then writes its files, adjusts the models, calls startControllers() and waits for
// allSettled() before it looks at results. Controllers pick up changes through the event loop, so
// later expectations are mostly polled with a timeout, while plain comparisons right after a call
// demand that its effect is immediate.
class TestZoneController final : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_base;
    // Holds the store's files, so it has to outlive m_store; cleanup() resets the two in that
    // order.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<AppStore> m_store;
    // The folder all three layout zones share as their source, set anew by init(). Files in
    // m_elsewhere lie outside it, so dropping them means a move or a copy.
    QString m_desktop;
    QString m_elsewhere;
    // Documents, Images & Screenshots, Other Files: the first-run layout's zones.
    QList<WidgetModelPtr> m_zones;
    // Entry i is the controller of m_zones[i]. Tests use the same index for both, so anything
    // added to m_zones has to be there before startControllers().
    std::vector<std::unique_ptr<ZoneController>> m_controllers;

    // The index is unchecked: startControllers() must have run, and i must be below the size of
    // m_zones.
    ZoneController& zone(int i) { return *m_controllers[size_t(i)]; }
    QString desk(const QString& name) const { return m_desktop + u'/' + name; }

    // Call it once the models are configured, and after writing the files that the first listing
    // should contain. Old controllers go first, so two sets never watch the same models at once.
    void startControllers()
    {
        m_controllers.clear();
        for (const WidgetModelPtr& model : m_zones)
            m_controllers.push_back(std::make_unique<ZoneController>(model));
    }
    // Also true when there are no controllers at all, so waiting on it proves something only after
    // startControllers().
    bool allSettled()
    {
        for (const auto& c : m_controllers) {
            if (!settled(*c))
                return false;
        }
        return true;
    }
    // Each file name of the Desktop, with the index of every zone showing it.
    QMap<QString, QList<int>> owners()
    {
        // A file shown by zones 0 and 2 maps to {0, 2}, in ascending order because the zones are
        // walked by index. A file shown nowhere has no key, and value() then gives an empty list.
        // Comparing with a one-element list therefore proves both that the zone shows the file and
        // that no other zone does.
        QMap<QString, QList<int>> out;
        for (size_t i = 0; i < m_controllers.size(); ++i) {
            for (const FileEntry& f : m_controllers[i]->files())
                out[f.name] << int(i);
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Makes the standard locations resolve to Qt's test folders, so the run stays away from
        // the user's own settings and data.
        QStandardPaths::setTestModeEnabled(true);
        m_base = makeXattrFolder();
        // Has to come before m_base is used: on a system without such a folder the pointer is null
        // and the next line would dereference it. A failure in initTestCase() also keeps the
        // remaining tests from running.
        QVERIFY2(m_base, "no folder with user extended attributes found");
        TagIndex::setSearchRoot(m_base->path());
        TagIndex::setRescanInterval(500);
    }

    void init()
    {
        // A fresh pair of folders per test (and per data row).
        const QString tag =
            QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
            QString::fromLatin1(QTest::currentDataTag() ? QTest::currentDataTag() : "");
        // The names must differ because the folders stay in m_base until the whole run ends.
        // Without a data row the tag ends in a bare dash: portal() gets "Desktop-portal-", while
        // the last row of awkwardSources() gets "Desktop-awkwardSources-a file".
        m_desktop = m_base->filePath(u"Desktop-"_qs + tag);
        m_elsewhere = m_base->filePath(u"elsewhere-"_qs + tag);
        QVERIFY(QDir().mkpath(m_desktop));
        QVERIFY(QDir().mkpath(m_elsewhere));
        m_data = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppStore>(m_data->path());
        m_store->load();
        m_zones.clear();
        // The store was loaded from an empty folder, so these widgets are the first-run layout.
        // Widgets of other kinds are passed over, which keeps indexes 0 to 2 for the zones alone.
        for (const WidgetModelPtr& model : m_store->widgets()) {
            if (model->kind() == WidgetKind::zone) {
                model->setText(u"source"_qs, m_desktop);
                m_zones << model;
            }
        }
        // The tests address zones by fixed index, so a layout with another number of zones must
        // stop here rather than fail later in confusing ways.
        QCOMPARE(m_zones.size(), 3);
    }

    // Runs while m_base still exists. The temporary folder is deleted later, with the test object,
    // and by then the names it could not remove have to be gone.
    void cleanupTestCase()
    {
        for (const QByteArray& path : std::as_const(rawFiles))
            ::unlink(path.constData());
    }

    // Qt Test calls this after a failed test too. The order matters: controllers go before the
    // models they were built on, and the store goes before the folder it keeps its files in.
    void cleanup()
    {
        m_controllers.clear();
        m_zones.clear();
        m_store.reset();
        m_data.reset();
    }

    // The three zones divide the Desktop exactly, awkward names included; a file saved later
    // shows up in its zone by itself.
    void firstRunLayoutDividesTheDesktop()
    {
        const QString longName = QString(251, u'n') + u".txt"_qs; // 255 bytes
        const QStringList plain{"report.pdf",
                                "notes.txt",
                                "sheet.ods",
                                "photo.png",
                                "Screenshot 2024.png",
                                "CleanShot 1.xyz",
                                "song.mp3",
                                "Makefile",
                                "line\nbreak.txt",
                                "-rf.txt",
                                longName,
                                QString::fromUtf8("\xF0\x9F\x8E\x89 party.png")};
        for (const QString& name : plain)
            QVERIFY2(writeFile(desk(name)), qPrintable(name));
        QVERIFY(QDir().mkpath(desk(u"Projects"_qs)));
        // The bytes 0xff and 0xfe cannot occur in valid UTF-8, so this name has no exact QString
        // form.
        QVERIFY(writeRaw(QFile::encodeName(m_desktop) + "/bad\xff\xfe.txt"));
        // Left out of the expected map on purpose: the exact comparison below then also proves
        // that no zone shows a dot file.
        QVERIFY(writeFile(desk(u".hidden-file.txt"_qs)));
        startControllers();
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 10000);

        // Decoding turns the two bad bytes into one U+FFFD each, so the shown name differs from
        // the bytes on disk.
        const QString invalid = u"bad"_qs + QChar(0xFFFD) + QChar(0xFFFD) + u".txt"_qs;
        const QMap<QString, QList<int>> got = owners();
        // Comparing whole maps catches a file that is missing, one that is shown twice and one
        // that should not be there. "CleanShot 1.xyz" lands with the images although its extension
        // names no image type, and the folder "Projects" goes to the last zone.
        QMap<QString, QList<int>> expected{{"report.pdf", {0}},
                                           {"notes.txt", {0}},
                                           {"sheet.ods", {0}},
                                           {"line\nbreak.txt", {0}},
                                           {"-rf.txt", {0}},
                                           {longName, {0}},
                                           {invalid, {0}},
                                           {"photo.png", {1}},
                                           {"Screenshot 2024.png", {1}},
                                           {"CleanShot 1.xyz", {1}},
                                           {QString::fromUtf8("\xF0\x9F\x8E\x89 party.png"), {1}},
                                           {"song.mp3", {2}},
                                           {"Makefile", {2}},
                                           {"Projects", {2}}};
        QCOMPARE(got, expected);
        // Sorted by name with folders first.
        QCOMPARE(names(zone(2).files()), (QStringList{"Projects", "Makefile", "song.mp3"}));

        QSignalSpy changed(&zone(0), &ZoneController::filesChanged);
        QVERIFY(writeFile(desk(u"later.pdf"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(names(zone(0).files()).contains(u"later.pdf"_qs), 3000);
        QCOMPARE(owners().value(u"later.pdf"_qs), QList<int>{0});
    }

    // Dropping onto a zone pins there and nowhere else; dropping onto a file orders manually;
    // a file from elsewhere moves in first; the destination folder itself is skipped.
    void dropPinsAndOrders()
    {
        for (const char* name : {"a.pdf", "b.pdf", "photo.png", "zebra.png"})
            QVERIFY(writeFile(desk(QString::fromLatin1(name))));
        QVERIFY(writeFile(m_elsewhere + u"/from-away.txt"_qs));
        startControllers();
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 10000);
        ZoneController& images = zone(1);
        QCOMPARE(names(images.files()), (QStringList{"photo.png", "zebra.png"}));

        QSignalSpy dropped(&images, &ZoneController::dropFinished);
        images.drop({QUrl::fromLocalFile(desk(u"a.pdf"_qs))}, u"zebra.png"_qs);
        // The signal may come during drop() or later from the event loop. wait() only notices new
        // emissions, so without looking at the count first a drop that finished at once would time
        // out.
        QVERIFY(dropped.count() == 1 || dropped.wait(5000));
        QCOMPARE(m_zones[1]->list(u"pinned"_qs), QStringList{"a.pdf"});
        QCOMPARE(m_zones[1]->text(u"sort"_qs), u"custom"_qs);
        // The zone showed photo.png and zebra.png, and a.pdf was dropped on zebra.png, so it is
        // placed just before it. The names already visible are written to the list along with the
        // new one.
        QCOMPARE(m_zones[1]->list(u"order"_qs), (QStringList{"photo.png", "a.pdf", "zebra.png"}));
        QTRY_COMPARE_WITH_TIMEOUT(names(images.files()),
                                  (QStringList{"photo.png", "a.pdf", "zebra.png"}), 3000);
        // Nobody refreshes zone 0: pinning a.pdf in one zone has to make the other controllers
        // recompute what they may show.
        QTRY_COMPARE_WITH_TIMEOUT(names(zone(0).files()), QStringList{"b.pdf"}, 3000);
        // Pins and manual order hold bare file names, whereas the selection holds full paths.
        QCOMPARE(images.selection(), QSet<QString>{desk(u"a.pdf"_qs)});

        // Dropped on Other Files: the pin moves (the earlier zone's pin is removed).
        QSignalSpy droppedOther(&zone(2), &ZoneController::dropFinished);
        zone(2).drop({QUrl::fromLocalFile(desk(u"a.pdf"_qs))});
        QVERIFY(droppedOther.count() == 1 || droppedOther.wait(5000));
        QVERIFY(m_zones[1]->list(u"pinned"_qs).isEmpty());
        QCOMPARE(m_zones[2]->list(u"pinned"_qs), QStringList{"a.pdf"});
        QTRY_COMPARE_WITH_TIMEOUT(owners().value(u"a.pdf"_qs), QList<int>{2}, 3000);

        // From another folder: moved in, pinned; the folder itself is never moved into itself.
        droppedOther.clear();
        zone(2).drop({QUrl::fromLocalFile(m_elsewhere + u"/from-away.txt"_qs),
                      QUrl::fromLocalFile(m_desktop)});
        QVERIFY(droppedOther.count() == 1 || droppedOther.wait(5000));
        // The signal's first argument lists the names as they ended up in the folder. The
        // Desktop's own URL was part of the drop but adds nothing to the list.
        QCOMPARE(droppedOther.last().at(0).toStringList(), QStringList{"from-away.txt"});
        QVERIFY(QFileInfo::exists(desk(u"from-away.txt"_qs)));
        QVERIFY(!QFileInfo::exists(m_elsewhere + u"/from-away.txt"_qs));
        QCOMPARE(m_zones[2]->list(u"pinned"_qs), (QStringList{"a.pdf", "from-away.txt"}));
        QTRY_COMPARE_WITH_TIMEOUT(owners().value(u"from-away.txt"_qs), QList<int>{2}, 3000);

        // A name taken on the Desktop: the file comes in under a free name.
        QVERIFY(writeFile(m_elsewhere + u"/b.pdf"_qs, "other"));
        // Without this the earlier emission would still be counted, and the check below would look
        // at the result of the previous drop.
        droppedOther.clear();
        zone(2).drop({QUrl::fromLocalFile(m_elsewhere + u"/b.pdf"_qs)});
        QVERIFY(droppedOther.count() == 1 || droppedOther.wait(5000));
        // The number goes before the extension: b.pdf is taken, so the newcomer becomes "b 2.pdf".
        // The pin has to use this new name, or the older b.pdf would leave zone 0.
        QCOMPARE(droppedOther.last().at(0).toStringList(), QStringList{"b 2.pdf"});
        QTRY_COMPARE_WITH_TIMEOUT(owners().value(u"b 2.pdf"_qs), QList<int>{2}, 3000);
        QCOMPARE(owners().value(u"b.pdf"_qs), QList<int>{0});

        // A zone removed from the layout gives up what it showed; its pins no longer count.
        {
            // Changes a list of its own and hands it back through setWidgets(). m_zones still
            // holds the removed model, and its controller stays alive, so the same zone can be put
            // back afterwards.
            QList<WidgetModelPtr> without = m_store->widgets();
            without.removeOne(m_zones[1]);
            m_store->setWidgets(without);
            // With the images zone out of the layout nothing else claims photo.png, so it falls to
            // the zone for other files.
            QTRY_VERIFY_WITH_TIMEOUT(names(zone(2).files()).contains(u"photo.png"_qs), 3000);
            // The zone comes back at the end of the layout instead of its old place, and still
            // wins photo.png from the zone that now stands before it. Indexes into m_zones are not
            // affected by this.
            m_store->setWidgets(without << m_zones[1]);
            QTRY_COMPARE_WITH_TIMEOUT(owners().value(u"photo.png"_qs), QList<int>{1}, 3000);
        }

        // "Let Rules Decide Its Zone": back to the rules.
        zone(2).unpin({u"a.pdf"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(owners().value(u"a.pdf"_qs), QList<int>{0}, 3000);

        // A rename keeps the file pinned and placed.
        m_zones[1]->setList(u"pinned"_qs, {u"photo.png"_qs});
        // Only the zone's records change here; no file is renamed on disk. In the order list
        // holiday.png takes the exact slot of photo.png, and a.pdf keeps its place there although
        // its pin moved away long ago.
        zone(1).renamed(u"photo.png"_qs, u"holiday.png"_qs);
        QCOMPARE(m_zones[1]->list(u"pinned"_qs), QStringList{"holiday.png"});
        QCOMPARE(m_zones[1]->list(u"order"_qs), (QStringList{"holiday.png", "a.pdf", "zebra.png"}));
    }

    // A portal (a whole folder, newest first): drops move files in without pinning, and the
    // folder it shows is no folder tile in the Desktop's zones.
    void portal()
    {
        // Lies directly on the Desktop, where it would be shown as a folder by the zone for other
        // files if the portal did not account for it.
        const QString downloads = m_desktop + u"/Downloads"_qs;
        QVERIFY(QDir().mkpath(downloads));
        QVERIFY(writeFile(downloads + u"/old.zip"_qs));
        QVERIFY(writeFile(downloads + u"/new.zip"_qs));
        QFile old(downloads + u"/old.zip"_qs);
        QVERIFY(old.open(QIODevice::ReadWrite));
        // Both files are written within moments, too close to order them reliably by date. Setting
        // one back two days makes "newest first" certain.
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                QFileDevice::FileModificationTime));
        old.close();
        QVERIFY(writeFile(m_elsewhere + u"/dropped.zip"_qs));
        WidgetItem item;
        item.kind = WidgetKind::zone;
        item.config = {{"title", "Downloads"},
                       {"mode", "everything"},
                       {"source", downloads},
                       {"sort", "date"}};
        const auto model = std::make_shared<WidgetModel>(item);
        model->setStore(m_store.get());
        QList<WidgetModelPtr> widgets = m_store->widgets();
        widgets << model;
        m_store->setWidgets(widgets);
        // Takes the model from the store's own list, so the controller and the checks below work
        // on what the layout really holds. It becomes index 3.
        m_zones << m_store->widgets().last();
        startControllers();
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 10000);
        ZoneController& portal = zone(3);
        QCOMPARE(names(portal.files()), (QStringList{"new.zip", "old.zip"}));
        // owners() covers the portal as well as the three Desktop zones, so the folder must not
        // turn up in any of the four.
        QVERIFY(!owners().contains(u"Downloads"_qs));

        QSignalSpy dropped(&portal, &ZoneController::dropFinished);
        portal.drop({QUrl::fromLocalFile(m_elsewhere + u"/dropped.zip"_qs)});
        QVERIFY(dropped.count() == 1 || dropped.wait(5000));
        QVERIFY(QFileInfo::exists(downloads + u"/dropped.zip"_qs));
        QVERIFY(m_zones[3]->list(u"pinned"_qs).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(names(portal.files()),
                                  (QStringList{"dropped.zip", "new.zip", "old.zip"}), 3000);
        QCOMPARE(portal.selection(), QSet<QString>{downloads + u"/dropped.zip"_qs});
    }

    // Paste copies the clipboard's files into the folder and pins them; on a shelf it only adds
    // their paths.
    void paste()
    {
        const QString original = m_elsewhere + u"/copied.txt"_qs;
        QVERIFY(writeFile(original, "content"));
        // Occupies the name in the destination, which forces the pasted copy to become "copied
        // 2.txt". Its different content shows below which of the two files was copied.
        QVERIFY(writeFile(desk(u"copied.txt"_qs), "already here"));
        startControllers();
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 10000);
        FileActions::copyFiles({QUrl::fromLocalFile(original)});
        QSignalSpy dropped(&zone(2), &ZoneController::dropFinished);
        zone(2).paste();
        // wait() counts only what is emitted after it starts, so this passes only if paste()
        // returns before its copy is reported.
        QVERIFY(dropped.wait(5000));
        QCOMPARE(dropped.last().at(0).toStringList(), QStringList{"copied 2.txt"});
        QCOMPARE(m_zones[2]->list(u"pinned"_qs), QStringList{"copied 2.txt"});
        QVERIFY(QFileInfo::exists(original));
        QFile copy(desk(u"copied 2.txt"_qs));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("content"));
        QTRY_COMPARE_WITH_TIMEOUT(owners().value(u"copied 2.txt"_qs), QList<int>{2}, 3000);

        const WidgetModelPtr model = zoneModel({{"mode", "shelf"}});
        // The clipboard still holds the original file from above. The path is expected in the list
        // right after paste(), with no waiting, because a shelf stores paths and copies nothing.
        ZoneController shelf(model);
        shelf.paste();
        QCOMPARE(model->list(u"items"_qs), QStringList{original});
    }

    void shelf()
    {
        for (const char* name : {"one.txt", "two.txt", "three.txt"})
            QVERIFY(writeFile(m_elsewhere + u'/' + QString::fromLatin1(name)));
        const auto path = [this](const char* name) {
            return m_elsewhere + u'/' + QString::fromLatin1(name);
        };
        // With custom sorting the files follow the order of the stored paths, which is what the
        // checks below compare.
        const WidgetModelPtr model = zoneModel({{"mode", "shelf"}, {"sort", "custom"}});
        ZoneController shelf(model);
        QTRY_VERIFY_WITH_TIMEOUT(settled(shelf), 5000);
        QVERIFY(shelf.files().isEmpty());
        // A shelf gathers files from different places, so there is no single folder behind it and
        // dir() is null. Code that uses dir() has to allow for that.
        QVERIFY(!shelf.dir());

        shelf.drop({QUrl::fromLocalFile(path("one.txt")), QUrl::fromLocalFile(path("two.txt"))});
        // The stored paths change during drop() itself, while the visible files follow once the
        // paths have been looked up. Hence a plain comparison here and a polled one below.
        QCOMPARE(model->list(u"items"_qs), (QStringList{path("one.txt"), path("two.txt")}));
        QTRY_COMPARE_WITH_TIMEOUT(names(shelf.files()), (QStringList{"one.txt", "two.txt"}), 3000);
        // Before the item dropped on; a path already there is not added twice.
        shelf.drop({QUrl::fromLocalFile(path("three.txt")), QUrl::fromLocalFile(path("one.txt"))},
                   u"two.txt"_qs);
        // Starting from one, two, the drop of three and one onto two puts three before two.
        // one.txt is already on the shelf, so it neither moves nor appears a second time.
        QCOMPARE(model->list(u"items"_qs),
                 (QStringList{path("one.txt"), path("three.txt"), path("two.txt")}));
        // Nothing moved.
        QVERIFY(QFileInfo::exists(path("three.txt")));

        // A deleted file vanishes from the zone but stays on the shelf.
        QVERIFY(QFile::remove(path("one.txt")));
        // Asked for explicitly, since the shelf has no folder listing of its own to report the
        // deletion.
        shelf.refresh();
        QTRY_COMPARE_WITH_TIMEOUT(names(shelf.files()), (QStringList{"three.txt", "two.txt"}),
                                  3000);
        QCOMPARE(model->list(u"items"_qs).size(), 3);

        // Removing takes the path off the shelf and leaves the file alone.
        shelf.trashOrRemove({shelf.files().first()});
        // one.txt is gone from disk, so the first visible file is three.txt, the second stored
        // path. Removal has to go by path: taking out the first stored entry instead would drop
        // one.txt.
        QCOMPARE(model->list(u"items"_qs), (QStringList{path("one.txt"), path("two.txt")}));
        QVERIFY(QFileInfo::exists(path("three.txt")));
    }

    // A shelf item on a dead network mount blocks its stat for minutes: never on this thread.
    void shelfPathsAreLookedAtOnAWorker()
    {
        const QString file = m_elsewhere + u"/kept.txt"_qs;
        QVERIFY(writeFile(file));
        const WidgetModelPtr model = zoneModel({{"mode", "shelf"}});
        ZoneController shelf(model);
        QMutex mutex;
        QList<QThread*> threads;
        // Wraps the real lookup, so the shelf still gets true entries while the calling thread is
        // noted. The mutex is needed because the call may come from a worker while the test owns
        // the list.
        shelf.setEntryLookup([&](const QString& path) {
            QMutexLocker lock(&mutex);
            threads << QThread::currentThread();
            return ZoneRefresh::entryAt(path);
        });
        QTRY_VERIFY_WITH_TIMEOUT(settled(shelf), 5000);
        shelf.drop({QUrl::fromLocalFile(file)});
        QTRY_COMPARE_WITH_TIMEOUT(names(shelf.files()), QStringList{"kept.txt"}, 3000);
        QMutexLocker lock(&mutex);
        // Guards the next check, which would pass on an empty list even if the lookup had not been
        // called.
        QVERIFY(!threads.isEmpty());
        QVERIFY(!threads.contains(QThread::currentThread()));
    }

    void tagZone()
    {
        const QString file = m_elsewhere + u"/plan.txt"_qs;
        QVERIFY(writeFile(file));
        const WidgetModelPtr model = zoneModel({{"mode", "tag"}, {"tag", "  Work "}});
        ZoneController tagged(model);
        // Spaces around the configured tag are trimmed, so "  Work " and "Work" mean the same zone
        // and the file receives the clean form.
        QCOMPARE(tagged.tag(), u"Work"_qs);
        QVERIFY(tagged.tagIndex());
        QTRY_VERIFY_WITH_TIMEOUT(settled(tagged), 5000);

        tagged.drop({QUrl::fromLocalFile(file)});
        // The tag is on the file as soon as drop() returns. The zone's list comes from the tag
        // index and may lag behind, so it is polled with a longer limit.
        QCOMPARE(FileTags::read(file), QStringList{"Work"});
        QTRY_COMPARE_WITH_TIMEOUT(names(tagged.files()), QStringList{"plan.txt"}, 5000);
        QCOMPARE(QFileInfo(file).path(), m_elsewhere); // nothing moves

        // In a tag zone, removing means taking the tag off: the file stays on disk and leaves the
        // zone once the index has noticed.
        tagged.trashOrRemove(tagged.files());
        QVERIFY(FileTags::read(file).isEmpty());
        QVERIFY(QFileInfo::exists(file));
        QTRY_VERIFY_WITH_TIMEOUT(tagged.files().isEmpty(), 5000);

        // No tag chosen: a drop only sounds the alert.
        ZoneController untagged(zoneModel({{"mode", "tag"}, {"tag", " "}}));
        // A tag of one space trims to nothing, and then there is no index to ask. The file lost
        // its tag above, so the empty list at the end proves that this drop wrote none.
        QVERIFY(!untagged.tagIndex());
        QSignalSpy alerted(&untagged, &ZoneController::alerted);
        untagged.drop({QUrl::fromLocalFile(file)});
        QCOMPARE(alerted.count(), 1);
        QVERIFY(FileTags::read(file).isEmpty());
    }

    void keysAndSelection()
    {
        for (const char* name : {"a.zip", "b.zip", "c.zip"})
            QVERIFY(writeFile(desk(QString::fromLatin1(name))));
        startControllers();
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 10000);
        ZoneController& other = zone(2);
        // Builds the full paths that selection() reports. It is a set, so order does not matter in
        // these comparisons.
        const auto sel = [&](std::initializer_list<const char*> ns) {
            QSet<QString> out;
            for (const char* n : ns)
                out.insert(desk(QString::fromLatin1(n)));
            return out;
        };
        QVERIFY(other.handleKey(Qt::Key_A, Qt::ControlModifier));
        QCOMPARE(other.selection(), sel({"a.zip", "b.zip", "c.zip"}));
        QVERIFY(other.handleKey(Qt::Key_Escape, Qt::NoModifier));
        QVERIFY(other.selection().isEmpty());
        // With nothing selected, Down starts at the first file and Up, further below, at the last.
        QVERIFY(other.handleKey(Qt::Key_Down, Qt::NoModifier));
        QCOMPARE(other.selection(), sel({"a.zip"}));
        other.clearSelection();
        QVERIFY(other.handleKey(Qt::Key_Up, Qt::NoModifier));
        QCOMPARE(other.selection(), sel({"c.zip"}));
        // c.zip is selected, so a shift click on a.zip takes the whole range of three. The control
        // click that follows toggles b.zip off and leaves the other two.
        other.click(other.files().first(), Qt::ShiftModifier);
        QCOMPARE(other.selectedEntries().size(), 3);
        other.click(other.files()[1], Qt::ControlModifier);
        QCOMPARE(names(other.selectedEntries()), (QStringList{"a.zip", "c.zip"}));

        // A real key event through the model's handler path.
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QVERIFY(other.handleKey(&right));
        // The arrow replaces the selection of a.zip and c.zip with a single file. The rename and
        // quick look checks below build on b.zip being selected.
        QCOMPARE(other.selection(), sel({"b.zip"}));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        // A false result tells the caller that the key was not used. Acting on releases too would
        // run each shortcut twice.
        QVERIFY(!other.handleKey(&release));
        QVERIFY(!other.handleKey(Qt::Key_Q, Qt::NoModifier));

        QSignalSpy focus(&ZoneFocusSearch::shared(), &ZoneFocusSearch::requested);
        QVERIFY(other.handleKey(Qt::Key_F, Qt::ControlModifier));
        QCOMPARE(focus.count(), 1);
        // The search request goes through one object shared by all zones, so it carries the zone's
        // id to tell which search field is meant.
        QCOMPARE(focus.first().first().toUuid(), m_zones[2]->id());

        QSignalSpy rename(&other, &ZoneController::renameRequested);
        QVERIFY(other.handleKey(Qt::Key_F2, Qt::NoModifier));
        QCOMPARE(rename.count(), 1);
        QCOMPARE(rename.first().first().value<FileEntry>().name, u"b.zip"_qs);
        QSignalSpy look(&other, &ZoneController::quickLookRequested);
        QVERIFY(other.handleKey(Qt::Key_Space, Qt::NoModifier));
        QCOMPARE(look.count(), 1);

        // Delete moves the selection to the Trash and clears it.
        QVERIFY(other.handleKey(Qt::Key_Delete, Qt::NoModifier));
        // The file is gone as soon as the key has been handled and the selection is already empty;
        // the visible list catches up afterwards.
        QVERIFY(!QFileInfo::exists(desk(u"b.zip"_qs)));
        QVERIFY(other.selection().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(names(other.files()), (QStringList{"a.zip", "c.zip"}), 3000);
    }

    void newFolderIsPinnedAndRenamed()
    {
        startControllers();
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 10000);
        ZoneController& documents = zone(0);
        QSignalSpy rename(&documents, &ZoneController::renameRequested);
        // Folders go to the last zone by rule, as "Projects" does in the first test, so without
        // the pin the new folder would appear there instead of here. Folder and pin exist when the
        // call returns, whereas the rename request comes later.
        documents.newFolder();
        QVERIFY(QFileInfo(desk(u"untitled folder"_qs)).isDir());
        QCOMPARE(m_zones[0]->list(u"pinned"_qs), QStringList{"untitled folder"});
        QVERIFY(rename.wait(3000));
        QCOMPARE(rename.first().first().value<FileEntry>().path(), desk(u"untitled folder"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(owners().value(u"untitled folder"_qs), QList<int>{0}, 3000);
        documents.newFolder();
        // The first folder is still there, so the second gets a number instead of reusing or
        // replacing it.
        QVERIFY(QFileInfo(desk(u"untitled folder 2"_qs)).isDir());
    }

    void tabResetsWhenItsKindGoes()
    {
        QVERIFY(writeFile(desk(u"a.pdf"_qs)));
        QVERIFY(writeFile(desk(u"b.txt"_qs)));
        m_zones[0]->setBool(u"typeTabs"_qs, true);
        startControllers();
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 10000);
        ZoneController& documents = zone(0);
        // Kinds come in a fixed order without repeats, and only those that have files.
        QCOMPARE(documents.kindsPresent(), (QList<FileKind>{FileKind::pdfs, FileKind::documents}));
        documents.setTab(FileKind::pdfs);
        QTRY_COMPARE_WITH_TIMEOUT(names(documents.files()), QStringList{"a.pdf"}, 3000);
        QSignalSpy tab(&documents, &ZoneController::tabChanged);
        QVERIFY(QFile::remove(desk(u"a.pdf"_qs)));
        QVERIFY(tab.wait(3000));
        // Deleting the last PDF leaves the chosen tab with nothing to show, so the zone returns to
        // no tab, meaning all kinds. Files and kinds are read right after the signal without
        // polling, so they must be current by then.
        QCOMPARE(documents.tab(), std::nullopt);
        QCOMPARE(names(documents.files()), QStringList{"b.txt"});
        QCOMPARE(documents.kindsPresent(), QList<FileKind>{FileKind::documents});
        // Matches inside the name and ignores case: "B.T" finds b.txt.
        documents.setSearch(u"B.T"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(names(documents.files()), QStringList{"b.txt"}, 3000);
        documents.setSearch(u"nothing"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(documents.files().isEmpty(), 3000);
    }

    // Awkward but valid names travel through a drop (moved in, pinned) and the Trash intact.
    void awkwardNamesDropAndTrash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("line break") << u"two\nlines.zip"_qs;
        QTest::newRow("leading dash") << u"--help.zip"_qs;
        QTest::newRow("255 bytes") << QString(251, u'z') + u".zip"_qs;
        QTest::newRow("emoji, 255 bytes")
            << QString::fromUtf8("\xF0\x9F\x8E\x89").repeated(62) + u"a.zip"_qs;
        QTest::newRow("quotes and a backslash") << u"it's \"a\" \\ file.zip"_qs;
        // This name really contains U+FFFD and is valid UTF-8, so it must count as addressable.
        // unreachableNames() has the opposite case, where the same character merely stands for a
        // bad byte; looking for U+FFFD in the name could not tell them apart.
        QTest::newRow("replacement character itself") << QString(QChar(0xFFFD)) + u".zip"_qs;
    }
    void awkwardNamesDropAndTrash()
    {
        QFETCH(QString, name);
        QVERIFY(QFile::encodeName(name).size() <= 255);
        QVERIFY(writeFile(m_elsewhere + u'/' + name));
        startControllers();
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 10000);
        // By rule a .zip belongs to the last zone, so seeing it among the images shows that the
        // pin survived with the name intact.
        ZoneController& images = zone(1);
        QSignalSpy dropped(&images, &ZoneController::dropFinished);
        images.drop({QUrl::fromLocalFile(m_elsewhere + u'/' + name)});
        QVERIFY(dropped.count() == 1 || dropped.wait(5000));
        QCOMPARE(dropped.last().at(0).toStringList(), QStringList{name});
        QCOMPARE(m_zones[1]->list(u"pinned"_qs), QStringList{name});
        QTRY_COMPARE_WITH_TIMEOUT(names(images.files()), QStringList{name}, 3000);
        const FileEntry shown = images.files().first();
        QVERIFY(ZoneController::isAddressable(shown));
        QSignalSpy notice(&images, &ZoneController::notice);
        images.trashOrRemove({shown});
        // A notice would mean that the file could not be reached by its path. It is checked at
        // once, as the move to the Trash is done when the call returns.
        QCOMPARE(notice.count(), 0);
        QVERIFY(!QFileInfo::exists(desk(name)));
        QTRY_VERIFY_WITH_TIMEOUT(images.files().isEmpty(), 3000);
    }

    // A file whose name is not valid UTF-8 is shown, but actions by path say they cannot reach
    // it instead of acting on another file or failing silently.
    void unreachableNames()
    {
        QVERIFY(writeRaw(QFile::encodeName(m_desktop) + "/x\xff.zip"));
        startControllers();
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 10000);
        ZoneController& other = zone(2);
        QCOMPARE(other.files().size(), 1);
        const FileEntry shown = other.files().first();
        QCOMPARE(shown.name, u"x"_qs + QChar(0xFFFD) + u".zip"_qs);
        QVERIFY(!ZoneController::isAddressable(shown));
        QSignalSpy notice(&other, &ZoneController::notice);
        QSignalSpy alerted(&other, &ZoneController::alerted);
        other.trashOrRemove({shown});
        QCOMPARE(notice.count(), 1);
        QVERIFY(notice.first().first().toString().contains(shown.name));
        QVERIFY(alerted.count() >= 1);
        // Asks with the raw bytes, since a path built from the shown name would point to a
        // different, nonexistent file.
        QCOMPARE(::access((QFile::encodeName(m_desktop) + "/x\xff.zip").constData(), F_OK), 0);
        other.click(shown, Qt::NoModifier);
        QVERIFY(other.handleKey(Qt::Key_F2, Qt::NoModifier));
        // The key counts as handled, yet instead of starting a rename it gives a second notice.
        QCOMPARE(notice.count(), 2);
    }

    // Sources that are not plain folders: a link to a folder works like the folder; a missing
    // folder, a dangling link or a file shows nothing, and a folder that turns up is shown.
    void awkwardSources_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a folder") << "link";
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("a file") << "file";
    }
    void awkwardSources()
    {
        QFETCH(QString, kind);
        const QString real = m_elsewhere + u"/real"_qs;
        const QString source = m_elsewhere + u"/source"_qs;
        // "missing" has no branch, so nothing exists at the source path. For "dangling" the link
        // is made while its target does not exist.
        if (kind == u"link") {
            QVERIFY(QDir().mkpath(real));
            QVERIFY(writeFile(real + u"/in.zip"_qs));
            QVERIFY(QFile::link(real, source));
        } else if (kind == u"dangling") {
            QVERIFY(QFile::link(real, source));
        } else if (kind == u"file") {
            QVERIFY(writeFile(source));
        }
        for (const WidgetModelPtr& model : std::as_const(m_zones))
            model->setText(u"source"_qs, source);
        startControllers();
        // Sources that cannot be listed must settle too; a zone that waited for a folder to appear
        // would time out here.
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 10000);
        if (kind == u"link") {
            QCOMPARE(names(zone(2).files()), QStringList{"in.zip"});
            // Dropping the file again through the folder's real path only pins it.
            QSignalSpy dropped(&zone(1), &ZoneController::dropFinished);
            // The zone knows the folder by its link and the drop names it by its real path.
            // Comparing the two as text would treat the file as foreign and bring it in again as
            // "in 2.zip".
            zone(1).drop({QUrl::fromLocalFile(real + u"/in.zip"_qs)});
            QVERIFY(dropped.count() == 1 || dropped.wait(3000));
            QCOMPARE(m_zones[1]->list(u"pinned"_qs), QStringList{"in.zip"});
            QVERIFY(QFileInfo::exists(real + u"/in.zip"_qs));
            QVERIFY(!QFileInfo::exists(real + u"/in 2.zip"_qs));
            return;
        }
        for (int i = 0; i < 3; ++i)
            QVERIFY(zone(i).files().isEmpty());
        // A regular file occupies the path, so no folder can be created there for the last step.
        if (kind == u"file")
            return;
        // The folder comes (back): the watch retries by path and the zones fill.
        QVERIFY(QDir().mkpath(kind == u"missing" ? source : real));
        // For "missing" the source itself is created; for "dangling" its target is, which makes
        // the existing link valid.
        QVERIFY(writeFile((kind == u"missing" ? source : real) + u"/back.zip"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(names(zone(2).files()), QStringList{"back.zip"}, 15000);
    }

    // A folder on a disk that goes away (unmounted) empties its zones, and they fill again when
    // the disk is back. Needs the right to mount, so it is skipped where there is none.
    void vanishingMount()
    {
        const QString point = m_elsewhere + u"/disk"_qs;
        QVERIFY(QDir().mkpath(point));
        // True only for a program that started, ended normally within 20 seconds and returned 0. A
        // mount command that is not installed thus leads to the skip as well.
        const auto run = [](const QString& program, const QStringList& args) {
            QProcess p;
            p.start(program, args);
            return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit &&
                   p.exitCode() == 0;
        };
        const QStringList mountArgs{u"-t"_qs, u"tmpfs"_qs, u"tessaly-test"_qs, point};
        if (!run(u"mount"_qs, mountArgs))
            QSKIP("no right to mount a file system here");
        // Set up only after the mount succeeded, and runs on every way out, including a failed
        // check that returns early. Its result is ignored, so it does no harm if nothing is
        // mounted at that moment.
        const auto unmount = qScopeGuard([&] { run(u"umount"_qs, {point}); });
        QVERIFY(writeFile(point + u"/on-disk.zip"_qs));
        for (const WidgetModelPtr& model : std::as_const(m_zones))
            model->setText(u"source"_qs, point);
        startControllers();
        QTRY_VERIFY_WITH_TIMEOUT(allSettled(), 10000);
        QCOMPARE(names(zone(2).files()), QStringList{"on-disk.zip"});

        // An unmount fails while a process has files open on the disk, so this also shows that the
        // controllers keep none open there.
        QVERIFY(run(u"umount"_qs, {point}));
        QTRY_VERIFY_WITH_TIMEOUT(zone(2).files().isEmpty(), 5000);

        // A newly mounted tmpfs is empty, so on-disk.zip does not return and back.zip is the one
        // file expected.
        QVERIFY(run(u"mount"_qs, mountArgs));
        QVERIFY(writeFile(point + u"/back.zip"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(names(zone(2).files()), QStringList{"back.zip"}, 15000);
    }

    // What `tessaly zones` prints: every zone in layout order (hidden ones too) with the files
    // a controller would show, in its order, from a fresh read of each folder.
    void zoneListing()
    {
        for (const char* name : {"b.pdf", "a.pdf", "photo.png", "x.zip"})
            QVERIFY(writeFile(desk(QString::fromLatin1(name))));
        QVERIFY(writeRaw(QFile::encodeName(m_desktop) + "/raw\xff.zip"));
        QVERIFY(writeFile(m_elsewhere + u"/kept.txt"_qs));
        // Moves x.zip from the last zone to the first by pin. That zone is hidden next, and its
        // pin still has to count.
        m_zones[0]->setList(u"pinned"_qs, {u"x.zip"_qs});
        m_zones[0]->setHidden(true);
        QList<WidgetItem> items;
        // All widgets of the layout are passed on, whatever their kind, and the listing picks out
        // the zones.
        for (const WidgetModelPtr& model : m_store->widgets())
            items << model->item();
        WidgetItem shelf;
        shelf.kind = WidgetKind::zone;
        shelf.config = {
            {"mode", "shelf"},
            {"items", QStringList{m_elsewhere + u"/kept.txt"_qs, m_elsewhere + u"/gone"_qs}}};
        WidgetItem tag;
        tag.kind = WidgetKind::zone;
        tag.config = {{"title", "Work"}, {"mode", "tag"}, {"tag", "Work"}};
        items << shelf << tag;
        QStringList asked;
        const QList<ZoneListing::Zone> zones =
            ZoneListing::describe(items, {}, [&](const QStringList& tags) {
                asked = tags;
                return QHash<QString, QStringList>{{u"Work"_qs, {m_elsewhere + u"/kept.txt"_qs}}};
            });
        QCOMPARE(asked, QStringList{"Work"});
        QCOMPARE(zones.size(), 5);
        const QString raw = u"raw"_qs + QChar(0xFFFD) + u".zip"_qs;
        QCOMPARE(names(zones[0].files), (QStringList{"a.pdf", "b.pdf", "x.zip"}));
        QCOMPARE(names(zones[1].files), QStringList{"photo.png"});
        QCOMPARE(names(zones[2].files), QStringList{raw});
        // The second stored path does not exist, so it is left out instead of being listed as an
        // empty entry.
        QCOMPARE(names(zones[3].files), QStringList{"kept.txt"});
        QCOMPARE(names(zones[4].files), QStringList{"kept.txt"});
        QCOMPARE(zones[0].title, u"Documents"_qs);
        // The shelf was given no title, so the listing falls back to a general one.
        QCOMPARE(zones[3].title, u"Zone"_qs);
        QCOMPARE(zones[0].source, m_desktop);
        QVERIFY(zones[3].source.isEmpty());

        const QJsonArray json = ZoneListing::toJson(zones);
        QCOMPARE(json.size(), 5);
        // The JSON array keeps the order of the zones, so entry 2 is the layout's third zone.
        const QJsonObject other = json[2].toObject();
        QCOMPARE(other[u"id"_qs].toString(), SettingsCodec::uuidText(m_zones[2]->id()));
        QCOMPARE(other[u"mode"_qs].toString(), u"unsorted"_qs);
        const QJsonObject file = other[u"files"_qs].toArray().first().toObject();
        QCOMPARE(file[u"name"_qs].toString(), raw);
        QCOMPARE(file[u"path"_qs].toString(), m_desktop + u'/' + raw);
    }

    // 10,000 files: claimed and sorted on a worker, published as one result.
    void largeFolder()
    {
        for (int i = 0; i < 10000; ++i) {
            // Every third number, starting with 0, becomes a zip: 3,334 of them, which leaves
            // 6,666 text files. 0 and 9999 are both zips, so the documents run from "file 1.txt"
            // to "file 9998.txt".
            const QString name = QStringLiteral("file %1.%2").arg(i).arg(i % 3 ? "txt" : "zip");
            QVERIFY(writeFile(desk(name), {}));
        }
        // One controller is enough here and is made by hand, so the spy is connected before the
        // event loop can deliver a first result.
        m_controllers.clear();
        auto documents = std::make_unique<ZoneController>(m_zones[0]);
        QSignalSpy published(documents.get(), &ZoneController::filesChanged);
        QTRY_VERIFY_WITH_TIMEOUT(documents->dir()->loaded(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(settled(*documents), 30000);
        // Publishing in parts would raise this count, so exactly one signal means the whole list
        // arrived at once.
        QCOMPARE(published.count(), 1);
        QCOMPARE(documents->files().size(), 6666);
        QCOMPARE(documents->files()[0].name, u"file 1.txt"_qs);
        // Numbers in names are compared by value: plain text order would put "file 10.txt" here.
        QCOMPARE(documents->files()[1].name, u"file 2.txt"_qs);
        QCOMPARE(documents->files().last().name, u"file 9998.txt"_qs);

        // A refresh of this size goes to the worker: the call returns before the result.
        documents->setSearch(u"file 99"_qs);
        documents->refresh();
        QVERIFY(documents->isRefreshing());
        // The search matches 1 + 10 + 100 = 111 names, and 1 + 4 + 34 = 39 of those are zips,
        // which leaves 72.
        QTRY_VERIFY_WITH_TIMEOUT(!documents->isRefreshing(), 20000);
        // 99, 990-999, 9900-9999 without the zips (every third number).
        QCOMPARE(documents->files().size(), 72);
    }
};

// Creates a full QApplication, which the clipboard in paste() needs. The .moc include below is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestZoneController)
#include "tst_zonecontroller.moc"
