// The freedesktop Trash on real folders: names too long for a Trash record, collisions, and
// failures that are reported instead of retried forever.
#include "TrashCan.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\x89");
} // namespace

class TestTrashCan final : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    QByteArray m_savedDataHome;
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        QCOMPARE(TrashCan::homeTrash(), m_data.filePath(u"Trash"_qs));
    }
    void cleanupTestCase() { qputenv("XDG_DATA_HOME", m_savedDataHome); }
    void init()
    {
        // Beside the data folder, so on its file system: the home Trash is used.
        m_dir = std::make_unique<QTemporaryDir>(m_data.filePath(u"work-XXXXXX"_qs));
        QVERIFY(m_dir->isValid());
    }

    void entryName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short") << "a.txt" << 1 << "a.txt";
        QTest::newRow("second") << "a.txt" << 2 << "a.txt 2";
        QTest::newRow("245 bytes fit") << QString(245, u'x') << 1 << QString(245, u'x');
        QTest::newRow("255 bytes are cut") << QString(255, u'x') << 1 << QString(245, u'x');
        QTest::newRow("cut before the number") << QString(255, u'x') << 12
                                               << QString(242, u'x') + u" 12"_qs;
        // 4 bytes each: 61 fit in 245 bytes; never half a character.
        QTest::newRow("emoji cut whole") << emoji.repeated(63) << 1 << emoji.repeated(61);
    }
    void entryName()
    {
        QFETCH(QString, name);
        QFETCH(int, attempt);
        QFETCH(QString, expected);
        const QString got = TrashCan::entryName(name, attempt);
        QCOMPARE(got, expected);
        QVERIFY(QFile::encodeName(got).size() <= TrashCan::maxEntryBytes);
    }

    // Each name goes to the Trash with a record of where it came from; the same name twice
    // gets two entries.
    void trash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"report.pdf"_qs;
        QTest::newRow("255 bytes") << QString(251, u'n') + u".txt"_qs;
        QTest::newRow("255 bytes of emoji and more") << emoji.repeated(63) + u"abc"_qs;
        QTest::newRow("line break and percent") << u"100%\nsure.txt"_qs;
        QTest::newRow("leading dash") << u"-rf"_qs;
    }
    void trash()
    {
        QFETCH(QString, name);
        QVERIFY(QFile::encodeName(name).size() <= 255);
        QStringList trashed;
        for (int round = 0; round < 2; ++round) {
            const QString path = m_dir->filePath(name);
            QVERIFY(writeFile(path, QByteArray::number(round)));
            const auto moved = TrashCan::moveToTrash(path);
            QVERIFY2(moved.ok(), qPrintable(moved.error()));
            QVERIFY(!QFileInfo::exists(path));
            QCOMPARE(readFile(moved.value()), QByteArray::number(round));
            QVERIFY(moved.value().startsWith(m_data.filePath(u"Trash/files/"_qs)));
            const QString record = m_data.filePath(u"Trash/info/"_qs) +
                                   QFileInfo(moved.value()).fileName() + u".trashinfo"_qs;
            const QByteArray text = readFile(record);
            QVERIFY2(text.startsWith("[Trash Info]\nPath="), text.constData());
            const QByteArray encodedPath = text.mid(18, text.indexOf('\n', 18) - 18);
            QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(encodedPath)), path);
            QVERIFY(!encodedPath.contains('\n'));
            QVERIFY(text.contains("\nDeletionDate="));
            trashed << moved.value();
        }
        QVERIFY(trashed[0] != trashed[1]);
    }

    void folder()
    {
        const QString path = m_dir->filePath(u"a folder"_qs);
        QVERIFY(QDir().mkpath(path + u"/inside"_qs));
        const auto moved = TrashCan::moveToTrash(path);
        QVERIFY2(moved.ok(), qPrintable(moved.error()));
        QVERIFY(QFileInfo(moved.value() + u"/inside"_qs).isDir());
    }

    // Failures come back as errors at once: a missing item, and a Trash whose record folder is
    // not a folder (Qt's own Trash loops forever on such a record folder).
    void failures()
    {
        QVERIFY(!TrashCan::moveToTrash(m_dir->filePath(u"missing"_qs)).ok());
        const QString file = m_dir->filePath(u"kept.txt"_qs);
        QVERIFY(writeFile(file, "keep"));
        const QString info = m_data.filePath(u"Trash/info"_qs);
        QDir(info).removeRecursively();
        QVERIFY(QDir().mkpath(m_data.filePath(u"Trash"_qs)));
        QVERIFY(writeFile(info, "not a folder"));
        const auto moved = TrashCan::moveToTrash(file);
        QVERIFY(!moved.ok());
        QVERIFY(!moved.error().isEmpty());
        QCOMPARE(readFile(file), QByteArray("keep"));
        QVERIFY(QFile::remove(info));
    }
};

QTEST_GUILESS_MAIN(TestTrashCan)
#include "tst_trashcan.moc"
