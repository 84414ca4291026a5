// Show in File Manager and Get Info reach the real file manager: Thunar, running as the
// session's org.freedesktop.FileManager1 (thunar --daemon) on the private bus and display of
// scripts/with-desktop, opens a window on the file's folder and the file's properties.
#include "AutomationQueue.h"
#include "FileActions.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
/// The visible windows whose title holds `text`.
int windowsNamed(const QString& text)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", text});
    search.waitForFinished(5000);
    const QByteArray out = search.readAllStandardOutput().trimmed();
    return out.isEmpty() ? 0 : int(out.split('\n').size());
}
} // namespace

class PeerThunar final : public QObject {
    Q_OBJECT
    QProcess m_thunar;

private Q_SLOTS:
    void initTestCase()
    {
        m_thunar.start(QStringLiteral("thunar"), {QStringLiteral("--daemon")});
        QVERIFY2(m_thunar.waitForStarted(), qPrintable(m_thunar.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     QStringLiteral("org.freedesktop.FileManager1")),
                                 20000);
    }

    void cleanupTestCase()
    {
        m_thunar.terminate();
        m_thunar.waitForFinished(5000);
    }

    void showAndGetInfo()
    {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/peer-folder-XXXXXX"));
        const QString file = dir.filePath(QStringLiteral("Grüße report.txt"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello");
        f.close();
        const QString folder = QFileInfo(dir.path()).fileName();
        AutomationQueue queue;
        FileActions::showInFileManager({QUrl::fromLocalFile(file)}, queue);
        QTRY_VERIFY_WITH_TIMEOUT(windowsNamed(folder) >= 1, 20000);

        FileActions::getInfo(QUrl::fromLocalFile(file), queue);
        QTRY_VERIFY_WITH_TIMEOUT(windowsNamed(QStringLiteral("Grüße report.txt")) >= 1, 20000);
    }
};

QTEST_MAIN(PeerThunar)
#include "peer_thunar.moc"
