#include "../platform/InotifyCount.h"
#include "DirectoryModel.h"
#include "FolderWatcher.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// Folder models share the program's one inotify instance: one kernel watch per folder, however
// many models and holders there are.
class TestFolderWatches final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneInstanceForAllFolders()
    {
        QTemporaryDir dir;
        constexpr int folders = 6;
        std::vector<std::shared_ptr<DirectoryModel>> models;
        for (int i = 0; i < folders; ++i) {
            const QString folder = dir.filePath(u"zone %1"_qs.arg(i));
            QVERIFY(QDir().mkpath(folder));
            models.push_back(DirectoryModel::shared(folder));
        }
        // A second holder of a folder shares its model and its watch.
        const auto again = DirectoryModel::shared(dir.filePath(u"zone 0/"_qs));
        QCOMPARE(again, models.front());
        for (const auto& model : models)
            QTRY_VERIFY_WITH_TIMEOUT(model->isWatching(), 5000);

        const QList<int> instances = inotifyDescriptors();
        QCOMPARE(instances, QList<int>{FolderWatcher::shared().descriptor()});
        QCOMPARE(kernelWatches(instances.first()), folders);
        QCOMPARE(FolderWatcher::shared().watchCount(), folders);

        // Each model still hears its own folder.
        QSignalSpy changed(models[3].get(), &DirectoryModel::entriesChanged);
        QFile file(dir.filePath(u"zone 3/new.txt"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(changed.wait(5000));
        QCOMPARE(models[3]->entries().size(), 1);
        QCOMPARE(models[2]->entries().size(), 0);

        models.clear();
        QCOMPARE(FolderWatcher::shared().watchCount(), 1); // `again` still holds zone 0
        QCOMPARE(kernelWatches(instances.first()), 1);
    }
};

QTEST_GUILESS_MAIN(TestFolderWatches)
#include "tst_folderwatches.moc"
