// A save that fails because the file system is full leaves the document on disk as it was;
// once there is room again, the next save writes everything, changes made meanwhile included.
// An export meanwhile carries the document as it is, not the stale file.
#include "../TmpfsMount.h"
#include "AppStore.h"
#include "SettingsCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::optional<AppSettings> onDisk(const AppStore& store)
{
    const auto decoded = SettingsCodec::decode(readAll(store.layoutPath()));
    return decoded.ok() ? std::optional(decoded.value()) : std::nullopt;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

class TestSaveFailure final : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + u"/.config"_qs));
    }

    void fullFileSystemKeepsTheOldDocument()
    {
        TmpfsMount volume(256 * 1024);
        QVERIFY2(volume.isMounted(), qPrintable(volume.error()));
        const QString folder = volume.filePath(u"data"_qs);
        QVERIFY(QDir().mkpath(folder));
        AppStore store(folder);
        store.setMainVisibleFrame([] { return std::optional(CodableRect{0, 25, 1512, 920}); });
        store.load();
        store.setGridSize(24);
        store.flush();
        const QByteArray before = readAll(store.layoutPath());
        QCOMPARE(onDisk(store).value().gridSize, 24.0);
        const QStringList files = entries(folder);

        // Fill the file system to the last page.
        QFile filler(volume.filePath(u"filler"_qs));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'x');
        int pages = 0;
        while (pages < 1000 && filler.write(page) == page.size())
            ++pages;
        QVERIFY2(pages < 1000, "the file system never filled up");
        filler.close();

        store.setGridSize(30);
        store.flush();
        QCOMPARE(readAll(store.layoutPath()), before);
        QCOMPARE(entries(folder), files); // no half-written copy left behind
        QCOMPARE(store.gridSize(), 30.0);

        // The failure is known, and the change waits for room without another change.
        QTRY_VERIFY(store.saveProblem().contains("could not be written"));
        // Exported elsewhere meanwhile: the current document, not the stale layout.json.
        const QString exported = m_home.filePath(u"Tessaly Layout.json"_qs);
        QVERIFY(store.exportSettings(exported).ok());
        const auto decoded = SettingsCodec::decode(readAll(exported));
        QVERIFY(decoded.ok());
        QCOMPARE(decoded.value().gridSize, 30.0);
        QVERIFY(filler.remove());
        QTRY_VERIFY_WITH_TIMEOUT(onDisk(store) && onDisk(store)->gridSize == 30.0, 15000);
        QTRY_VERIFY(store.saveProblem().isEmpty());
        // Byte for byte what the save writes.
        QCOMPARE(readAll(exported), readAll(store.layoutPath()));
        // The next save, asked for by the next change, writes it too.
        store.setSnapToGrid(false);
        QVERIFY(store.hasPendingSave());
        QTRY_VERIFY_WITH_TIMEOUT(onDisk(store) && !onDisk(store)->snapToGrid, 5000);
        QCOMPARE(onDisk(store)->gridSize, 30.0);
        QCOMPARE(entries(folder), files);
    }
};

QTEST_GUILESS_MAIN(TestSaveFailure)
#include "tst_savefailure.moc"
