/*
 * Fills a folder with scripts, links and odd files, then checks which names Shortcuts accepts,
 * lists, turns into a call and runs. The folder made by initTestCase is shared and its exact
 * content is compared in listing, so tests that need further scripts put them in a folder of their
 * own. Running is checked both ways: run gives back an exit code, while call gives a ProgramCall
 * that CommandRunner executes.
 */
#include "CommandRunner.h"
#include "Shortcuts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
bool writeScript(const QString& path, const QByteArray& body, bool executable = true)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + body + "\n") < 0)
        return false;
    f.close();
    // chmod sets the exact mode whatever the umask, so a script not meant to run surely has no
    // execute bit.
    return ::chmod(QFile::encodeName(path).constData(), executable ? 0755 : 0644) == 0;
}

// The target is stored as given: a relative one counts from the link's folder, and it need not
// exist.
bool makeLink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
           0;
}

// The awkward names: quotes of both kinds and a line break.
const QString quoted = u"it's \"q\""_qs;
const QString quotedWithBreak = u"it's \"q\"\nline"_qs;
} // namespace

class TestShortcuts final : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_folder = m_root.filePath(u"shortcuts"_qs);
        QVERIFY(QDir().mkpath(m_folder + u"/sub"_qs));
        const auto in = [&](const QString& name) { return m_folder + u'/' + name; };
        QVERIFY(writeScript(in(u"hello"_qs), "echo hello; exit 7"));
        // Codes 41 and 42 differ so that a name cut at its line break would be caught running the
        // wrong script.
        QVERIFY(writeScript(in(quoted), "echo quoted; exit 41"));
        QVERIFY(writeScript(in(quotedWithBreak), "echo quoted with break; exit 42"));
        QVERIFY(writeScript(in(u"plain"_qs), "exit 0", false));
        QVERIFY(writeScript(in(u"-rf"_qs), "exit 0"));
        QVERIFY(writeScript(in(u".hidden"_qs), "exit 0"));
        QVERIFY(writeScript(in(u"sub/nested"_qs), "exit 0"));
        // It exists and is executable, so a link to it can only be refused for where it leads.
        QVERIFY(writeScript(m_root.filePath(u"outside"_qs), "exit 0"));
        QVERIFY(makeLink(u"hello"_qs, in(u"link inside"_qs)));
        QVERIFY(makeLink(u"sub/nested"_qs, in(u"link to sub"_qs)));
        QVERIFY(makeLink(u"../outside"_qs, in(u"link outside"_qs)));
        QVERIFY(makeLink(u"/bin/true"_qs, in(u"link to system"_qs)));
        QVERIFY(makeLink(u"missing"_qs, in(u"dangling"_qs)));
        // The fifo is asked for with execute bits too; its type alone has to rule it out.
        QVERIFY(::mkfifo(QFile::encodeName(in(u"fifo"_qs)).constData(), 0755) == 0);
        QVERIFY(QDir().mkdir(in(u"folder"_qs)));
    }

    void resolving_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("script") << u"hello"_qs << true;
        QTest::newRow("quotes") << quoted << true;
        QTest::newRow("quotes and line break") << quotedWithBreak << true;
        QTest::newRow("link inside") << u"link inside"_qs << true;
        QTest::newRow("link into a sub-folder") << u"link to sub"_qs << true;
        QTest::newRow("link out of the folder") << u"link outside"_qs << false;
        QTest::newRow("link to a system program") << u"link to system"_qs << false;
        QTest::newRow("dangling link") << u"dangling"_qs << false;
        QTest::newRow("not executable") << u"plain"_qs << false;
        QTest::newRow("leading dash") << u"-rf"_qs << false;
        QTest::newRow("hidden") << u".hidden"_qs << false;
        // The same script is accepted through a link inside the folder: the name itself must be
        // one plain component, even if a link may lead deeper.
        QTest::newRow("slash") << u"sub/nested"_qs << false;
        QTest::newRow("parent") << u"../outside"_qs << false;
        QTest::newRow("dot dot") << u".."_qs << false;
        QTest::newRow("dot") << u"."_qs << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("missing") << u"missing"_qs << false;
        QTest::newRow("fifo") << u"fifo"_qs << false;
        QTest::newRow("folder") << u"folder"_qs << false;
    }
    void resolving()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        const auto path = Shortcuts::resolve(m_folder, name);
        QCOMPARE(bool(path), accepted);
        // A link is returned under its own path, not that of its target.
        if (accepted)
            QCOMPARE(*path, m_folder + u'/' + name);
        QCOMPARE(bool(Shortcuts::call(m_folder, name)), accepted);
    }

    // The list holds what resolve accepts, except the name that cannot be one line.
    void listing()
    {
        // The comparison includes the order. Refused names are left out in silence, and a missing
        // folder gives an empty list.
        QCOMPARE(Shortcuts::list(m_folder),
                 (QStringList{u"hello"_qs, quoted, u"link inside"_qs, u"link to sub"_qs}));
        QCOMPARE(Shortcuts::list(m_root.filePath(u"missing"_qs)), QStringList());
    }

    // The exit code comes back as the script gave it; a signal reads as a shell reports it.
    void exitCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("exit 7") << u"hello"_qs << 7;
        QTest::newRow("quotes") << quoted << 41;
        QTest::newRow("quotes and line break") << quotedWithBreak << 42;
        // A shell reports 128 plus the signal number, and SIGTERM is 15, so 143.
        QTest::newRow("terminated") << u"terminated"_qs << 128 + 15;
        QTest::newRow("cannot start") << u"no interpreter"_qs << 127;
    }
    void exitCodes()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QTemporaryDir extra;
        QVERIFY(writeScript(extra.filePath(u"terminated"_qs), "kill -TERM $$"));
        // It is executable and so passes resolve, but the system cannot start it; this shows up in
        // run as 127.
        QFile noInterpreter(extra.filePath(u"no interpreter"_qs));
        QVERIFY(noInterpreter.open(QIODevice::WriteOnly));
        noInterpreter.write("#!/nonexistent/interpreter\n");
        noInterpreter.close();
        QVERIFY(::chmod(QFile::encodeName(noInterpreter.fileName()).constData(), 0755) == 0);
        const QString folder = QFile::exists(m_folder + u'/' + name) ? m_folder : extra.path();
        const auto path = Shortcuts::resolve(folder, name);
        QVERIFY(path);
        QCOMPARE(Shortcuts::run(*path), code);
    }

    // The widget's way: the script itself through the command runner, in the home folder,
    // the name never read by a shell.
    void runsThroughTheRunner()
    {
        QTemporaryDir folder;
        // Read by a shell, this name would split at the blanks and the line break, and its rest
        // would run as commands.
        const QString name = u"it's \"q\" \\ \nline; rm -rf ~"_qs;
        // The output tells the argument count and the working folder, so 0 shows that no piece of
        // the name became an argument.
        QVERIFY(writeScript(folder.filePath(name), "printf '%s|%s|' \"$#\" \"$(pwd)\"; exit 0"));
        const auto call = Shortcuts::call(folder.path(), name);
        QVERIFY(call);
        QCOMPARE(*call, (ProgramCall{folder.filePath(name), {}, QDir::homePath()}));
        const ShellResult result = CommandRunner::runBlocking(*call, 10);
        QVERIFY2(result.success, qPrintable(result.output));
        QCOMPARE(result.output, u"0|"_qs + QDir(QDir::homePath()).canonicalPath() + u'|');
    }
};

QTEST_GUILESS_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
