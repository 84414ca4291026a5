/*
 * Runs the program against a scripts folder built in a temporary home and checks the output and
 * exit codes of listing and running shortcuts. initTestCase fills the folder once with scripts
 * that should run, files that should be refused and a link leading out. The files to be refused
 * would create a marker if they ran, so its absence shows that they didn't. Each check starts a
 * process of its own through tessaly().
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// "tessaly shortcuts list" and "tessaly shortcuts run NAME" on the real program, with the
// scripts folder in a temporary configuration folder.
namespace {
bool writeScript(const QString& path, const QByteArray& body, bool executable = true)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + body + "\n") < 0)
        return false;
    f.close();
    // The mode is set once the content is written; 0644 leaves a script that can be read but not
    // executed.
    return ::chmod(QFile::encodeName(path).constData(), executable ? 0755 : 0644) == 0;
}

struct Outcome {
    // Stays -1 when the program crashes or isn't done within 30 seconds, a value no test expects.
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Printed one name per line, this would look like two shortcuts; list() expects it to be left out,
// while run() expects it to work.
const QString withBreak = u"it's \"q\"\nline"_qs;
} // namespace

class TestShortcutsCommand final : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_folder;
    QString m_marker;

    Outcome tessaly(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_qs, m_home.path());
        env.insert(u"XDG_CONFIG_HOME"_qs, m_home.filePath(u"config"_qs));
        env.remove(u"DISPLAY"_qs);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TESSALY_PROGRAM), arguments);
        if (!process.waitForFinished(30000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_folder = m_home.filePath(u"config/tessaly/shortcuts"_qs);
        m_marker = m_home.filePath(u"ran"_qs);
        QVERIFY(QDir().mkpath(m_folder));
        const QByteArray touch = "touch '" + QFile::encodeName(m_marker) + "'";
        const auto in = [&](const QString& name) { return m_folder + u'/' + name; };
        // Prints its argument count, so "hello 0" shows that nothing is passed on to the script.
        QVERIFY(writeScript(in(u"hello"_qs), "echo \"hello $#\"; exit 7"));
        QVERIFY(writeScript(in(u"it's \"q\""_qs), "echo quoted; exit 41"));
        QVERIFY(writeScript(in(withBreak), "echo with break; exit 42"));
        QVERIFY(writeScript(in(u"-rf"_qs), touch));
        QVERIFY(writeScript(in(u"plain"_qs), touch, false));
        QVERIFY(writeScript(m_home.filePath(u"outside"_qs), touch));
        // A relative target is resolved from the link's own folder: three levels up from
        // config/tessaly/shortcuts is the temporary home, where "outside" lies.
        QVERIFY(::symlink("../../../outside", QFile::encodeName(in(u"link out"_qs)).constData()) ==
                0);
    }

    void list()
    {
        const Outcome o = tessaly({u"shortcuts"_qs, u"list"_qs});
        QCOMPARE(o.code, 0);
        QCOMPARE(o.out, QByteArray("hello\nit's \"q\"\n"));
    }

    // The script's own exit code and output come back; the right file runs.
    void run_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("exit 7") << u"hello"_qs << 7 << QByteArray("hello 0\n");
        QTest::newRow("quotes") << u"it's \"q\""_qs << 41 << QByteArray("quoted\n");
        QTest::newRow("quotes and line break") << withBreak << 42 << QByteArray("with break\n");
    }
    void run()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(QByteArray, out);
        const Outcome o = tessaly({u"shortcuts"_qs, u"run"_qs, name});
        QCOMPARE(o.code, code);
        QCOMPARE(o.out, out);
    }

    // Refused names run nothing and exit 1 with a message.
    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("leading dash") << u"-rf"_qs;
        QTest::newRow("not executable") << u"plain"_qs;
        QTest::newRow("link out of the folder") << u"link out"_qs;
        QTest::newRow("parent") << u"../../../outside"_qs;
        // The script this path leads to leaves no marker, so here exit code 1 instead of 7 and the
        // empty output show the refusal.
        QTest::newRow("slash") << u"./hello"_qs;
        QTest::newRow("dot dot") << u".."_qs;
        QTest::newRow("missing") << u"nothing"_qs;
    }
    void refused()
    {
        QFETCH(QString, name);
        // A marker left by an earlier row would otherwise fail this one too.
        QFile::remove(m_marker);
        const Outcome o = tessaly({u"shortcuts"_qs, u"run"_qs, name});
        QCOMPARE(o.code, 1);
        QVERIFY(o.out.isEmpty());
        QVERIFY2(o.err.contains("no shortcut named"), o.err.constData());
        QVERIFY(!QFile::exists(m_marker));
    }
};

QTEST_GUILESS_MAIN(TestShortcutsCommand)
#include "tst_shortcutscommand.moc"
