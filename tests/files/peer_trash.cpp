// The Trash written here, read by trash-cli (the freedesktop Trash's command-line tools): every
// trashed item is listed under its original path, a long or repeated name included, and one
// restores to where it was.
#include "TrashCan.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Returns standard output, or a "(failed: ...)" text holding standard error when the program
// cannot start, exits non-zero or runs past 30 seconds.
QString run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // End of input follows whatever was written, so a tool that reads standard input cannot wait
    // for more.
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("(failed: %1)")
            .arg(QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class PeerTrash final : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;

private Q_SLOTS:
    void trashCliListsAndRestores()
    {
        // Child processes inherit this, so trash-cli looks under m_data, not in the user's own
        // Trash.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        QTemporaryDir work(m_data.filePath(QStringLiteral("work-XXXXXX")));
        // 250 letters fit the usual 255-byte name limit, but adding the Trash's ".trashinfo" makes
        // 260, which does not.
        const QStringList names = {QString::fromUtf8("Grüße \xF0\x9F\x8E\x89.txt"),
                                   QStringLiteral("report.txt"), QString(250, u'l')};
        QStringList originals;
        // The second report.txt can reuse its path because the first has already been moved away.
        for (const QString& name : names + QStringList{QStringLiteral("report.txt")}) {
            const QString path = work.filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
            file.close();
            const Result<QString> trashed = TrashCan::moveToTrash(path);
            QVERIFY2(trashed.ok(), qPrintable(trashed.error()));
            originals << path;
        }

        const QString listed = run(QStringLiteral("trash-list"), {});
        for (const QString& path : originals)
            QVERIFY2(listed.contains(path), qPrintable(listed));
        // The loop above would pass with one report.txt listed; the count requires both.
        QCOMPARE(listed.count(work.filePath(QStringLiteral("report.txt"))), 2);

        // trash-restore asks which of the items under the folder to restore.
        const QString unicode = work.filePath(names.first());
        // Gone beforehand, so finding it later proves the restore.
        QVERIFY(!QFile::exists(unicode));
        // The path narrows the offer to one item, and "0" picks it by index.
        const QString offered = run(QStringLiteral("trash-restore"), {unicode}, "0\n");
        QVERIFY2(QFile::exists(unicode), qPrintable(offered));
        QFile restored(unicode);
        QVERIFY(restored.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(restored.readAll()), names.first());
        QVERIFY(!run(QStringLiteral("trash-list"), {}).contains(unicode));
    }
};

QTEST_GUILESS_MAIN(PeerTrash)
#include "peer_trash.moc"
