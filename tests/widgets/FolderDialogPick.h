#pragma once
// Answers the next modal folder dialog: records the names it lists in its start folder, then
// picks the folder `name` there (or cancels when it is not listed).
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QMetaObject>
#include <QTimer>

#include <memory>

struct FolderDialogPick {
    QStringList listed;
    bool answered = false;
};

inline std::shared_ptr<FolderDialogPick> pickInNextFolderDialog(const QString& name)
{
    auto pick = std::make_shared<FolderDialogPick>();
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pick, tries, name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* list = dialog ? dialog->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
        if (!list)
            return;
        // The folder's entries arrive from a worker thread: wait until they are there.
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            names << list->model()->index(row, 0, list->rootIndex()).data().toString();
        if (!names.contains(name) && ++*tries < 40)
            return;
        timer->deleteLater();
        pick->listed = names;
        pick->answered = true;
        if (names.contains(name)) {
            // Into the folder, then Choose: the folder the dialog is in is the one chosen.
            dialog->setDirectory(QDir(dialog->directory()).filePath(name));
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            QMetaObject::invokeMethod(dialog, "reject");
        }
    });
    timer->start(50);
    return pick;
}
