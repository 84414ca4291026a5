// Who may write the settings document: a store that never loaded writes nothing, a document
// that exists but cannot be read is never replaced, one that the program could have written
// always loads, and the data folder's lock admits one process.
#include "AppStore.h"
#include "InstanceLock.h"
#include "SettingsCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList asideCopies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("layout.*-*.json")}, QDir::Files);
}
} // namespace

class TestDocumentOwnership final : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_data;

private Q_SLOTS:
    void init() { m_data = std::make_unique<QTemporaryDir>(); }

    void aStoreThatNeverLoadedWritesNothing()
    {
        const QString layout = m_data->path() + "/layout.json";
        const QByteArray users = R"({"gridSize": 24, "onboarded": true})";
        writeAll(layout, users);
        {
            AppStore store(m_data->path());
            store.setGridSize(8); // a change before any load
            store.save();
            store.flush();
            QCOMPARE(store.backup(), QString());
        } // the destructor too
        QCOMPARE(readAll(layout), users);
        QVERIFY(!QFileInfo::exists(m_data->path() + "/Backups"));
    }

    void anUnreadableDocumentIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
    }

    void anUnreadableDocumentIsNeverReplaced()
    {
        QFETCH(QString, kind);
        const QString layout = m_data->path() + "/layout.json";
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(layout).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(layout + "/inside"));

        AppStore store(m_data->path());
        store.load(); // returns: a FIFO is never opened for a blocking read
        QVERIFY(store.savingDisabled());
        QVERIFY(store.saveProblem().contains("Changes are not being saved"));
        QVERIFY(store.saveProblem().contains(layout));
        QCOMPARE(store.widgets().size(), 6); // the defaults, in memory
        store.setGridSize(32);
        store.flush();
        QCOMPARE(store.backup(), QString());
        QVERIFY(store.importSettings(layout).error().contains("Changes are not being saved"));

        struct stat st = {};
        QCOMPARE(::stat(QFile::encodeName(layout).constData(), &st), 0);
        QVERIFY(kind == "fifo" ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
        QVERIFY(asideCopies(m_data->path()).isEmpty()); // nothing to copy from such a file
    }

    void aMissingDocumentIsAbsentAndABrokenOneKeptAside()
    {
        AppStore fresh(m_data->path());
        fresh.load();
        QVERIFY(!fresh.savingDisabled());
        QVERIFY(fresh.saveProblem().isEmpty());

        const QString layout = m_data->path() + "/layout.json";
        writeAll(layout, R"({"profiles": [)");
        AppStore broken(m_data->path());
        broken.load();
        QVERIFY(!broken.savingDisabled());
        const QStringList aside = asideCopies(m_data->path());
        QCOMPARE(aside.size(), 1);
        QVERIFY(aside.first().startsWith("layout.broken-"));
        QCOMPARE(readAll(m_data->path() + "/" + aside.first()), QByteArray(R"({"profiles": [)"));
    }

    void aDocumentPastTheImportLimitLoads()
    {
        // A user's notes can grow the document past what an import accepts.
        AppSettings document;
        Profile home;
        home.name = "Home";
        WidgetItem note;
        note.kind = WidgetKind::notes;
        note.frame = {0, 0, 260, 200};
        note.config = {{"text", QString(AppStore::importSizeLimit + 10, u'n') + "END"}};
        home.widgets = {note};
        document.profiles = {home};
        document.activeProfileID = home.id;
        document.migrationVersion = 2;
        const QByteArray bytes = SettingsCodec::encode(document);
        QVERIFY(bytes.size() > AppStore::importSizeLimit);
        writeAll(m_data->path() + "/layout.json", bytes);

        AppStore store(m_data->path());
        store.load();
        QCOMPARE(store.widgets().size(), 1);
        QVERIFY(store.widgets().first()->text("text").endsWith("END"));
        QVERIFY(asideCopies(m_data->path()).isEmpty());
    }

    void theLockAdmitsOneHolderAndNamesIt()
    {
        auto first = std::make_unique<InstanceLock>(m_data->path());
        QCOMPARE(first->acquire(), InstanceLock::Outcome::Held);
        QCOMPARE(readAll(first->path()).trimmed(), QByteArray::number(qint64(::getpid())));

        // A second open file is refused as a second process would be (flock is per open file).
        InstanceLock second(m_data->path());
        QCOMPARE(second.acquire(), InstanceLock::Outcome::HeldByOther);
        QCOMPARE(second.holder(), std::optional<qint64>(::getpid()));
        QVERIFY(!second.isHeld());

        first.reset(); // the holder quits
        QCOMPARE(second.acquire(), InstanceLock::Outcome::Held);

        InstanceLock nowhere(m_data->path() + "/no-such-folder");
        QCOMPARE(nowhere.acquire(), InstanceLock::Outcome::Unavailable);
    }
};

QTEST_GUILESS_MAIN(TestDocumentOwnership)
#include "tst_documentownership.moc"
