// Runs on a private session bus (dbus-run-session): file manager calls, the fallbacks when
// no file manager answers, opening with an application, and the quick preview.
#include "AutomationQueue.h"
#include "FileActions.h"
#include "FilePropertiesDialog.h"
#include "PreviewWindow.h"
#include "QuickLook.h"
#include "filemanager/FileManagerPeer.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString awkwardName = u"-it's \"odd\" back\\slash\nline.txt"_qs;

bool writeFile(const QString& path, const QByteArray& data = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QStringList pathsOf(const QStringList& uris)
{
    QStringList out;
    for (const QString& uri : uris)
        out << QUrl(uri).toLocalFile();
    return out;
}

FilePropertiesDialog* propertiesDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<FilePropertiesDialog*>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}
} // namespace

/// A stand-in file manager on the private bus that records what it was asked.
class FakeFileManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shownItems;
    QStringList propertiesItems;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString&) { shownItems = uris; }
    void ShowItemProperties(const QStringList& uris, const QString&) { propertiesItems = uris; }
    void ShowFolders(const QStringList&, const QString&) {}
};

class TestFileManagerPeers final : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_data;
    FakeFileManager m_fake;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "needs a session bus (dbus-run-session)");
        // Applications come from this data folder only; file types still from the system's
        // MIME database.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        QVERIFY(QDir().mkpath(m_data.filePath(u"system"_qs)));
        QVERIFY(QFile::link(u"/usr/share/mime"_qs, m_data.filePath(u"system/mime"_qs)));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_data.filePath(u"system"_qs)));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_data.filePath(u"config"_qs)));
    }

    void showAndInfoReachTheFileManager()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.registerObject(u"/org/freedesktop/FileManager1"_qs, &m_fake,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(u"org.freedesktop.FileManager1"_qs));
        const QString odd = m_dir.filePath(awkwardName);
        const QString plain = m_dir.filePath(u"plain file.txt"_qs);
        QVERIFY(writeFile(odd));
        QVERIFY(writeFile(plain));
        AutomationQueue queue;

        // A blocking call is refused on the main thread, even with the peer there.
        QVERIFY(
            !AutomationQueue::callDBus(FileManagerPeer::showItemsCall({u"file:///x"_qs}), 2000));
        QVERIFY(m_fake.shownItems.isEmpty());

        FileActions::showInFileManager({QUrl::fromLocalFile(odd), QUrl::fromLocalFile(plain)},
                                       queue);
        QTRY_COMPARE_WITH_TIMEOUT(pathsOf(m_fake.shownItems), (QStringList{odd, plain}), 5000);

        FileActions::getInfo(QUrl::fromLocalFile(odd), queue);
        QTRY_COMPARE_WITH_TIMEOUT(pathsOf(m_fake.propertiesItems), QStringList{odd}, 5000);
        // Completions come back in queue order: once a job queued after the call is through,
        // the call's own completion has run.
        QObject context;
        bool after = false;
        queue.enqueue([] { return std::optional<QString>(); }, &context,
                      [&after](const std::optional<QString>&) { after = true; });
        QTRY_VERIFY_WITH_TIMEOUT(after, 5000);
        QVERIFY(!propertiesDialog()); // the file manager answered: no window of our own
        QVERIFY(bus.unregisterService(u"org.freedesktop.FileManager1"_qs));
        bus.unregisterObject(u"/org/freedesktop/FileManager1"_qs);
    }

    // With no file manager on the bus, Get Info opens Tessaly's own window for the file.
    void getInfoFallback()
    {
        const QString odd = m_dir.filePath(awkwardName);
        QVERIFY(writeFile(odd, "12345"));
        AutomationQueue queue;
        FileActions::getInfo(QUrl::fromLocalFile(odd), queue);
        QTRY_VERIFY_WITH_TIMEOUT(propertiesDialog(), 8000);
        FilePropertiesDialog* dialog = propertiesDialog();
        QCOMPARE(dialog->path(), odd);
        const auto rows = FilePropertiesDialog::rows(odd);
        QCOMPARE(rows.first().second, awkwardName);
        dialog->close();
    }

    // Applications for a file come from the desktop entries; opening with one hands it the
    // path unchanged.
    void openWithApplication()
    {
        const QString script = m_data.filePath(u"recorder.sh"_qs);
        QVERIFY(writeFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.out\"\n"));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(writeFile(m_data.filePath(u"applications/tessaly-recorder.desktop"_qs),
                          "[Desktop Entry]\nType=Application\nName=Tessaly Recorder\n"
                          "MimeType=text/plain;\nExec=" +
                              QFile::encodeName(script) + " %f\n"));
        // The index of types to applications that the desktop keeps beside its entries.
        QVERIFY(writeFile(m_data.filePath(u"applications/mimeinfo.cache"_qs),
                          "[MIME Cache]\ntext/plain=tessaly-recorder.desktop;\n"));
        const QString odd = m_dir.filePath(awkwardName);
        QVERIFY(writeFile(odd, "text"));
        const auto apps = FileActions::applicationsFor(QUrl::fromLocalFile(odd));
        QVERIFY(apps.size() <= 10);
        const ApplicationsForFile::Application recorder{u"tessaly-recorder.desktop"_qs,
                                                        u"Tessaly Recorder"_qs};
        QVERIFY(apps.contains(recorder));
        QVERIFY(FileActions::openWith(QUrl::fromLocalFile(odd), recorder.id));
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(script + u".out"_qs).size(),
                                  qint64(odd.toUtf8().size()), 5000);
        QFile result(script + u".out"_qs);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(result.readAll()), odd);
        QVERIFY(!FileActions::openWith(QUrl::fromLocalFile(odd), u"no-such-app.desktop"_qs));
    }

    // No previewer on the bus: Tessaly's own window toggles.
    void quickLookToggles()
    {
        const QString image = m_dir.filePath(u"pic.png"_qs);
        QImage(40, 30, QImage::Format_RGB32).save(image);
        const QString text = m_dir.filePath(u"notes.txt"_qs);
        QVERIFY(writeFile(text, "hello there"));
        const QString other = m_dir.filePath(u"data.bin"_qs);
        QVERIFY(writeFile(other, QByteArray(10, '\0')));
        AutomationQueue queue;
        QuickLook& look = QuickLook::shared();
        const QList<QUrl> first{QUrl::fromLocalFile(image), QUrl::fromLocalFile(text)};
        look.toggle(first, nullptr, queue);
        QTRY_VERIFY_WITH_TIMEOUT(look.isShowingOwn(), 5000);
        QCOMPARE(look.urls(), first);
        QTRY_COMPARE(look.window()->shown(), PreviewWindow::Shown::image);
        QTest::keyClick(look.window(), Qt::Key_Right);
        QTRY_COMPARE(look.window()->shown(), PreviewWindow::Shown::text);
        // Other files: the same window shows them.
        look.toggle({QUrl::fromLocalFile(other)}, nullptr, queue);
        QTRY_COMPARE(look.urls(), QList<QUrl>{QUrl::fromLocalFile(other)});
        QVERIFY(look.isShowingOwn());
        QTRY_COMPARE(look.window()->shown(), PreviewWindow::Shown::icon);
        QVERIFY(look.window()->caption().startsWith(u"data.bin"_qs));
        // The same files again: closed.
        look.toggle({QUrl::fromLocalFile(other)}, nullptr, queue);
        QTRY_VERIFY(!look.isShowingOwn());
        QCOMPARE(look.urls(), QList<QUrl>{QUrl::fromLocalFile(other)});
    }
};

QTEST_MAIN(TestFileManagerPeers)
#include "bus_filemanager.moc"
