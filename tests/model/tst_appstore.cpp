// Loading, saving, flushing and backing up the settings document.
#include "AppStore.h"
#include "SettingsCodec.h"
#include "UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// JSON fixtures are written with single quotes, which keeps them readable in C++.
QByteArray json(const char* text) { return QByteArray(text).replace('\'', '"'); }

// A missing or unreadable file reads as empty, so comparing with known bytes fails instead of
// crashing.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY leaves only this helper; the test is marked as failed but its remaining lines
// still run.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Permission bits alone, without the file type. A failed stat gives 0, which can't be mistaken for
// the expected 0600.
unsigned posixMode(const QString& path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

/// Counts the times layout.json is put in place in a folder: linked in when new, renamed over
/// the old one after that (the atomic write).
class LayoutWrites final {
public:
    // Non-blocking, so that count() can empty the queue and return instead of waiting for a
    // further write.
    explicit LayoutWrites(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The folder is watched, not the file: the file doesn't exist at first, and a rename puts
        // a different file under the same name.
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                             IN_CREATE | IN_MOVED_TO) < 0) {
            ::close(m_fd);
            // With -1 isValid() reports the failure, and the destructor won't close the descriptor
            // a second time.
            m_fd = -1;
        }
    }
    ~LayoutWrites()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isValid() const { return m_fd >= 0; }

    /// Writes seen so far (the kernel queues the events as the writes happen).
    int count()
    {
        // The buffer is read through an inotify_event pointer, so it needs that type's alignment.
        alignas(inotify_event) char buf[4096];
        // One read can return several events. The loop ends when the queue is empty, as read()
        // then fails with -1.
        for (ssize_t n; (n = ::read(m_fd, buf, sizeof buf)) > 0;) {
            for (ssize_t off = 0; off < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
                // The whole name has to match, so a temporary file written beside the layout isn't
                // counted.
                if (ev->len > 0 && qstrcmp(ev->name, "layout.json") == 0)
                    ++m_count;
                // Records vary in length: a fixed header followed by ev->len bytes of name,
                // padding included.
                off += ssize_t(sizeof(inotify_event) + ev->len);
            }
        }
        // Reading removes the events from the queue, so the total is kept in a member and a second
        // call still includes the earlier writes.
        return m_count;
    }

private:
    int m_fd = -1;
    int m_count = 0;
};

// Decodes what is in the file at this moment, not what the store holds in memory, so tests flush
// or wait for the save first.
AppSettings onDisk(const AppStore& store)
{
    return SettingsCodec::decode(readAll(store.layoutPath())).value();
}
} // namespace

// Each test gets an empty data folder and a store that has not been loaded, so it can place a
// layout file or set effects before calling load(). The home folder is shared by all the tests.
class TestAppStore final : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Declared before the store, so that the folder outlives it when the members are destroyed.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<AppStore> m_store;

    // Puts a new store on the same data folder, as a restart of the program would. The frame
    // stands for the usable part of the main screen; nullopt means that no screen is known.
    void makeStore(std::optional<CodableRect> visible = CodableRect{0, 25, 1512, 920})
    {
        m_store = std::make_unique<AppStore>(m_data->path());
        m_store->setMainVisibleFrame([visible] { return visible; });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any store exists, so that the desktop and configuration paths lead into the
        // temporary home and not to the files of whoever runs the tests.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toUtf8());
    }

    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        makeStore();
    }

    // The store goes while its folder still exists; init() replaces the folder only afterwards.
    void cleanup() { m_store.reset(); }

    void firstLaunchBuildsHome()
    {
        m_store->load();
        QCOMPARE(m_store->profiles().size(), 1);
        const Profile home = m_store->profiles().first();
        QCOMPARE(home.name, QStringLiteral("Home"));
        QCOMPARE(home.symbol, QStringLiteral("house.fill"));
        QCOMPARE(m_store->activeProfileID(), home.id);
        const auto& w = m_store->widgets();
        QCOMPARE(w.size(), 6);
        QCOMPARE(w[0]->kind(), WidgetKind::clock);
        // The usable area ends at x = 1512 and y = 25 + 920 = 945. A margin of 30 puts the clock's
        // right edge at 1482 and its top at 915, so x = 1482 - 260 = 1222 and y = 915 - 130 = 785.
        QCOMPARE(w[0]->frame(), (CodableRect{1222, 785, 260, 130}));
        // Stacked below the clock with a gap of 20: 785 - 20 - 230 = 535.
        QCOMPARE(w[1]->frame(), (CodableRect{1222, 535, 260, 230}));
        // Anchored to the bottom instead: 25 + 30 = 55, with the right edge again at 1162 + 320 =
        // 1482.
        QCOMPARE(w[2]->frame(), (CodableRect{1162, 55, 320, 140}));
        QCOMPARE(w[3]->frame(), (CodableRect{30, 685, 340, 230}));
        QCOMPARE(w[5]->frame(), (CodableRect{30, 245, 340, 200}));
        QCOMPARE(w[5]->text("mode"), QStringLiteral("unsorted"));
        QCOMPARE(w[4]->number("iconSize", 0), 52.0);
        QCOMPARE(w[3]->text("source"), UserFolders::desktop());
        QCOMPARE(UserFolders::desktop(), m_home.path() + "/Desktop");
        // Nothing is written until something changes.
        QVERIFY(!QFileInfo::exists(m_store->layoutPath()));

        // Still no layout file, so this is a first launch once more, now without a screen. The
        // expected clock ends at x = 1410 and y = 845, which with the margin of 30 means a
        // fallback area reaching 1440 and 875.
        makeStore(std::nullopt);
        m_store->load();
        QCOMPARE(m_store->widgets()[0]->frame(), (CodableRect{1150, 715, 260, 130}));
    }

    void delayedSaveWritesOnceAfterTheLastChange()
    {
        m_store->load();
        // Watching starts after load() and before the first change, so that every write caused by
        // the changes is counted.
        LayoutWrites writes(m_data->path());
        QVERIFY(writes.isValid());
        auto clock = m_store->widgets().first();
        for (int x = 0; x < 50; ++x)
            clock->setFrame(x, 10, 260, 130);
        // The change is noted at once, but the file must not appear before the event loop has run.
        QVERIFY(m_store->hasPendingSave());
        QVERIFY(!QFileInfo::exists(m_store->layoutPath()));
        // This wait runs the event loop, without which the delayed save would not happen.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_store->layoutPath()), 5000);
        QVERIFY(!m_store->hasPendingSave());
        // A flush writes once more and waits for every write queued before it.
        m_store->flush();
        // One write for all fifty moves together and one for the flush.
        QCOMPARE(writes.count(), 2);
        const AppSettings saved = onDisk(*m_store);
        // The loop ends with x = 49, so the last position is the one saved.
        QCOMPARE(saved.profiles.first().widgets.first().frame, (CodableRect{49, 10, 260, 130}));
        QCOMPARE(posixMode(m_store->layoutPath()), 0600u);
        QCOMPARE(saved.activeProfileID, m_store->activeProfileID());
    }

    // The event loop doesn't run here, so the write can only come from flush() and not from the
    // delayed save.
    void flushWritesAPendingChange()
    {
        m_store->load();
        m_store->setGridSize(24);
        m_store->flush();
        QVERIFY(!m_store->hasPendingSave());
        QCOMPARE(onDisk(*m_store).gridSize, 24.0);
    }

    // Neither the change nor an explicit flush may create the file once saving is off.
    void savingDisabledWritesNothing()
    {
        m_store->load();
        m_store->disableSaving();
        m_store->setGridSize(24);
        m_store->flush();
        QVERIFY(!QFileInfo::exists(m_store->layoutPath()));
    }

    void invalidJsonIsKeptAside()
    {
        // Cut off in the middle of an object, as an interrupted write would leave it.
        const QByteArray junk("{\"theme\": {\"name\": ");
        writeAll(m_store->layoutPath(), junk);
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        m_store->load();
        QCOMPARE(m_store->widgets().size(), 6);
        QStringList broken = QDir(m_data->path()).entryList({"layout.broken-*.json"});
        QCOMPARE(broken.size(), 1);
        // The name carries the time in seconds: "layout.broken-" is 14 characters and ".json" is
        // 5, so layout.broken-1700000000.json gives 1700000000. Two seconds of leeway cover a slow
        // load.
        const qint64 seconds = broken.first().mid(14).chopped(5).toLongLong();
        QVERIFY(seconds >= before && seconds <= before + 2);
        QCOMPARE(readAll(m_data->path() + "/" + broken.first()), junk);
        // The old bytes stay until the first save.
        QCOMPARE(readAll(m_store->layoutPath()), junk);
        // Nothing was changed, yet a flush still writes, and the defaults take the place of the
        // broken bytes.
        m_store->flush();
        QCOMPARE(onDisk(*m_store).profiles.size(), 1);
    }

    // Three repairs at once: an active profile that isn't in the list becomes the first one, a
    // widget of unknown kind is dropped, and a zone of 10 by 10 grows to 160 by 38. The stated
    // migration version is already 2, so migration plays no part.
    void repairsReachTheNextSave()
    {
        writeAll(m_store->layoutPath(), json("{'migrationVersion': 2, 'activeProfileID': '11111111-2222-3333-4444-555555555555',"
"            'profiles': [{'id': '6F9619FF-8B86-D011-B42D-00CF4FC964FF', 'name': 'A', 'widgets': ["
"                {'kind': 'zone', 'frame': {'x': 10, 'y': 10, 'w': 10, 'h': 10}},"
"                {'kind': 'bogus', 'frame': {'x': 10, 'y': 10, 'w': 10, 'h': 10}}]},"
"              {'id': '6F9619FF-8B86-D011-B42D-00CF4FC964FE', 'name': 'B'}]}"));
        m_store->load();
        QCOMPARE(m_store->activeProfileID(), QUuid("6F9619FF-8B86-D011-B42D-00CF4FC964FF"));
        QCOMPARE(m_store->widgets().size(), 1);
        m_store->flush();
        const AppSettings saved = onDisk(*m_store);
        QCOMPARE(saved.activeProfileID, QUuid("6F9619FF-8B86-D011-B42D-00CF4FC964FF"));
        QCOMPARE(saved.profiles[0].widgets.size(), 1);
        QCOMPARE(saved.profiles[0].widgets[0].frame, (CodableRect{10, 10, 160, 38}));
    }

    // A layout without a version number is brought up to 2, and the command its script widget
    // already had is recorded as approved.
    void migrationIsSavedAfterLoad()
    {
        writeAll(m_store->layoutPath(), json("{'profiles': [{'name': 'A', 'widgets': ["
"                {'kind': 'script', 'frame': {'x': 10, 'y': 10, 'w': 300, 'h': 200}, 'config': {'command': 'date'}}]}]}"));
        m_store->load();
        QCOMPARE(m_store->migrationVersion(), 2);
        QVERIFY(!m_store->hasPendingSave()); // queued until the load has finished
        // The pending save appears only after a turn of the event loop, which this wait provides.
        QTRY_VERIFY(m_store->hasPendingSave());
        m_store->flush();
        const AppSettings saved = onDisk(*m_store);
        QCOMPARE(saved.migrationVersion, 2);
        QCOMPARE(saved.profiles[0].widgets[0].config.value("approvedCommand"), ConfigValue("date"));
    }

    void hugeFileIsTreatedAsUnreadable()
    {
        QFile f(m_store->layoutPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file of exactly the limit's size is already set aside like broken JSON. resize()
        // extends it without writing the bytes, so the test needs little disk space.
        QVERIFY(f.resize(AppStore::importSizeLimit)); // sparse
        f.close();
        m_store->load();
        QCOMPARE(m_store->widgets().size(), 6);
        QCOMPARE(QDir(m_data->path()).entryList({"layout.broken-*.json"}).size(), 1);
    }

    void dailyBackups()
    {
        m_store->load();
        // A backup is a copy of the layout file, so that file has to be written first.
        m_store->flush();
        const QDate day(2026, 1, 1);
        // The file is named after the day, so three launches on one day leave a single copy.
        for (int launch = 0; launch < 3; ++launch)
            m_store->backup({}, day);
        QCOMPARE(QDir(m_store->backupsFolder()).entryList(QDir::Files),
                 QStringList{"layout-2026-01-01.json"});
        m_store->backup(QStringLiteral("before-import"), day.addDays(3));
        for (int i = 1; i < 12; ++i)
            m_store->backup({}, day.addDays(i));
        writeAll(m_store->backupsFolder() + "/notes.txt", "keep");
        // By now there are daily copies for the 1st to the 12th and a labelled one for the 4th;
        // this adds the 13th, after which the 4th to the 13th remain.
        m_store->backup({}, day.addDays(12));
        const QStringList left = QDir(m_store->backupsFolder()).entryList(QDir::Files, QDir::Name);
        // The ten newest by name are kept; the labelled copy of the 4th sorts below the daily
        // one of that day, so it is the eleventh and goes. Other files are left alone.
        QCOMPARE(left.size(), 11);
        // It sorts after every "layout-" name, which is why the newest backup is found at index 9
        // and not at the end.
        QVERIFY(left.contains("notes.txt"));
        QCOMPARE(left.first(), QStringLiteral("layout-2026-01-04.json"));
        QCOMPARE(left.at(9), QStringLiteral("layout-2026-01-13.json"));
        QCOMPARE(readAll(m_store->backupsFolder() + "/layout-2026-01-13.json"),
                 readAll(m_store->layoutPath()));
    }

    void sideEffectsOfSettings()
    {
        int reloads = 0, iconsHidden = 0, restored = 0;
        QList<bool> hotkeys, clicks;
        StoreEffects effects;
        effects.reloadRules = [&] { ++reloads; };
        effects.setHotKeysEnabled = [&](bool on) { hotkeys.append(on); };
        effects.setClickWatcherEnabled = [&](bool on) { clicks.append(on); };
        // Counts only the requests to hide the icons; bringing them back is expected through the
        // other callback.
        effects.setDesktopIconsShown = [&](bool shown) { iconsHidden += shown ? 0 : 1; };
        effects.restoreIconsIfHiddenByUs = [&] { ++restored; };
        // Set before load(), because loading itself reports the hot key and click watcher states,
        // once each.
        m_store->setEffects(effects);
        m_store->load();
        QVERIFY(!m_store->hasPendingSave()); // loading saves nothing
        QCOMPARE(hotkeys, QList<bool>{true});
        QCOMPARE(clicks, QList<bool>{true});

        // Assigning an equal list must neither reload the rules nor schedule a save.
        m_store->setRules(m_store->rules()); // same list
        QCOMPARE(reloads, 0);
        QVERIFY(!m_store->hasPendingSave());
        m_store->setRules({OrganizerRule{}});
        QCOMPARE(reloads, 1);
        QVERIFY(m_store->hasPendingSave());

        m_store->setZonesReplaceIcons(true); // unchanged
        // The setting is on by default, so this must not touch the icons; only the two real
        // changes below do.
        QCOMPARE(iconsHidden + restored, 0);
        m_store->setZonesReplaceIcons(false);
        QCOMPARE(restored, 1);
        m_store->setZonesReplaceIcons(true);
        QCOMPARE(iconsHidden, 1);
    }

    void themeChangesSave()
    {
        m_store->load();
        QSignalSpy spy(&m_store->theme(), &ThemeStore::themeChanged);
        // Setting the same theme again still sends the signal but schedules no save, hence two
        // signals and one save in the end.
        m_store->theme().setTheme(m_store->theme().theme());
        QVERIFY(!m_store->hasPendingSave());
        m_store->theme().setTheme(builtInThemes().at(3));
        QVERIFY(m_store->hasPendingSave());
        QCOMPARE(spy.count(), 2);
        m_store->flush();
        QCOMPARE(onDisk(*m_store).theme.name, QStringLiteral("Midnight"));
    }
};

QTEST_GUILESS_MAIN(TestAppStore)
#include "tst_appstore.moc"
