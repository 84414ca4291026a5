/*
 * Runs real shell commands and programs through CommandRunner and compares the output text and
 * success flag that come back. Qt Test calls each private slot in turn, and a slot with a matching
 * _data slot runs once per row. The blocking calls are checked on their return value, while the
 * asynchronous ones need the event loop to turn, which the QTRY macros do while they wait. Tests
 * about ending a command let the shell write its own pid to a file in a temporary folder, then ask
 * the system whether that process still exists.
 */
#include "CommandRunner.h"
#include "ShellQuote.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <csignal>
#include <sys/types.h>

namespace {
// Signal 0 delivers nothing and only asks whether the pid can be signalled. A process that has
// exited but has not been reaped still counts as present. Pid 0 addresses the caller's own process
// group, so it reports "not gone", and a pid file that could not be read makes a check fail
// instead of passing by accident.
bool processGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0;
}

// Gives 0 when the file can't be opened or holds no number yet, which callers use as "not written
// so far". Trimming drops the newline that echo adds.
qint64 readPid(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().trimmed().toLongLong();
}
} // namespace

class TestCommandRunner final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void results_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("success");
        QTest::newRow("prints hi") << u"echo hi"_qs << u"hi"_qs << true;
        QTest::newRow("exit 3") << u"exit 3"_qs << QString() << false;
        QTest::newRow("stderr included") << u"echo out; echo err >&2"_qs << u"out\nerr"_qs << true;
        QTest::newRow("trimmed") << u"printf '\\n\\n  a b  \\n\\t'"_qs << u"a b"_qs << true;
        // With an inherited stdin, cat could sit waiting until the 10 second limit. Reading
        // end-of-file at once gives empty output and success.
        QTest::newRow("stdin is null") << u"cat"_qs << QString() << true;
        // Octal 377 is the byte 0xFF, which can't occur in valid UTF-8, so it turns into one
        // U+FFFD between the two letters.
        QTest::newRow("invalid utf-8 replaced") << u"printf 'a\\377b'"_qs << u"a\uFFFDb"_qs << true;
        QTest::newRow("killed by signal") << u"kill -9 $$"_qs << QString() << false;
        QTest::newRow("not found") << u"/nonexistent/tool"_qs << QString() << false;
    }
    void results()
    {
        QFETCH(QString, command);
        QFETCH(QString, output);
        QFETCH(bool, success);
        const ShellResult r = CommandRunner::runBlocking(command, 10);
        // The message for a missing command is worded by the shell in use, so this row checks only
        // the success flag.
        if (QTest::currentDataTag() != QLatin1String("not found"))
            QCOMPARE(r.output, output);
        QCOMPARE(r.success, success);
    }

    void pathPrefix()
    {
        // The printf format adds no newline, so the output is exactly the PATH the command saw.
        const ShellResult r = CommandRunner::runBlocking(u"printf %s \"$PATH\""_qs, 10);
        QVERIFY(r.success);
        QCOMPARE(r.output, CommandRunner::commandPath(qEnvironmentVariable("PATH")));
        QVERIFY(r.output.startsWith(
            QDir::homePath() + u"/.local/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:"_qs));
    }

    void shellChoice()
    {
        const QByteArray saved = qgetenv("SHELL");
        qputenv("SHELL", "/bin/bash");
        QCOMPARE(CommandRunner::shellPath(), u"/bin/bash"_qs);
        qputenv("SHELL", "bash"); // not absolute
        QCOMPARE(CommandRunner::shellPath(), u"/bin/sh"_qs);
        qputenv("SHELL", "/nonexistent/shell");
        QCOMPARE(CommandRunner::shellPath(), u"/bin/sh"_qs);
        QVERIFY(CommandRunner::runBlocking(u"true"_qs, 5).success);
        qputenv("SHELL", saved);
    }

    void timedOutText_data()
    {
        QTest::addColumn<double>("timeout");
        QTest::addColumn<QString>("text");
        QTest::newRow("15") << 15.0 << u"Timed out after 15s"_qs;
        // The fraction is cut off, not rounded: 2.9 gives 2.
        QTest::newRow("2.9") << 2.9 << u"Timed out after 2s"_qs;
        QTest::newRow("600") << 600.0 << u"Timed out after 600s"_qs;
    }
    void timedOutText()
    {
        QFETCH(double, timeout);
        QFETCH(QString, text);
        QCOMPARE(CommandRunner::timedOutText(timeout), text);
    }

    // 1 MB of output: exactly the first 65,536 bytes come back and the command is ended.
    void outputCap()
    {
        const ShellResult r = CommandRunner::runBlocking(
            u"head -c 1048576 /dev/zero | tr '\\0' 'x'; echo done"_qs, 20);
        QCOMPARE(r.output.size(), CommandRunner::outputCap);
        // The echo sits after the pipeline, so its text could only show up if output past the cap
        // were kept.
        QVERIFY(!r.output.contains(u"done"_qs));
        QCOMPARE(r.output, QString(CommandRunner::outputCap, u'x'));
        QVERIFY(!r.success);
    }

    // A command that ignores SIGTERM and keeps printing past the cap is killed a second later.
    void outputCapIgnoringTerm()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(u"pid"_qs);
        // The pid is written before the endless loop starts. One pass of the loop already prints
        // 65536 bytes, so the cap is reached quickly, and with TERM ignored only a stronger signal
        // stops the shell.
        const ShellResult r = CommandRunner::runBlocking(
            u"echo $$ > "_qs + ShellQuote::quote(pidFile) +
                u"; trap '' TERM; while :; do head -c 65536 /dev/zero | tr '\\0' y; done"_qs,
            20);
        QCOMPARE(r.output.size(), CommandRunner::outputCap);
        QVERIFY(!r.success);
        // Checked once without polling, so runBlocking must not return before the shell is dead
        // and reaped.
        QVERIFY(processGone(readPid(pidFile)));
    }

    // The time-out text comes back, the partial output is dropped, and a command that
    // ignores SIGTERM is gone a second later.
    void timeoutIgnoringTerm()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(u"pid"_qs);
        const ShellResult r =
            CommandRunner::runBlocking(u"echo partial; echo $$ > "_qs + ShellQuote::quote(pidFile) +
                                           u"; trap '' TERM; sleep 30; sleep 30"_qs,
                                       1.5);
        QCOMPARE(r.output, u"Timed out after 1s"_qs);
        QVERIFY(!r.success);
        const qint64 pid = readPid(pidFile);
        // Tells a pid file that was never written apart from a process that would not die.
        QVERIFY(pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), 5000);
    }

    // Closing its output ends the wait at once: the command is terminated and reports false.
    void closesOutputAndRunsOn()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(u"pid"_qs);
        QElapsedTimer clock;
        clock.start();
        // The exec closes stdout and stderr of the shell itself, while the sleep outlasts the 25
        // second limit. A run that waited for either would exceed the 20 second bound below.
        const ShellResult r = CommandRunner::runBlocking(
            u"echo $$ > "_qs + ShellQuote::quote(pidFile) + u"; exec >&- 2>&-; sleep 30"_qs, 25);
        QVERIFY(!r.success);
        QVERIFY(r.output.isEmpty());
        QVERIFY2(clock.elapsed() < 20000, "should not wait for the time-out");
        QVERIFY(processGone(readPid(pidFile)));
    }

    // A program with an argument list: every argument arrives as one unchanged word, whatever
    // the login shell, and the program starts in the given folder.
    void programCalls_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::newRow("sh") << u"/bin/sh"_qs;
        QTest::newRow("fish") << u"/usr/bin/fish"_qs;
    }
    void programCalls()
    {
        QFETCH(QString, shell);
        QVERIFY2(QFile::exists(shell), qPrintable(shell + u" is not installed"_qs));
        const QByteArray saved = qgetenv("SHELL");
        qputenv("SHELL", QFile::encodeName(shell));
        QTemporaryDir dir;
        // The words probe option-like text, an empty argument, quote and backslash handling, which
        // differs between sh and fish inside single quotes, then substitution, globbing and a line
        // break. If any of it were run as code, touch would leave a PWNED file in the start
        // folder.
        const QStringList arguments{u"-n"_qs, QString(), u"x\\'; touch PWNED; echo \\'"_qs,
                                    u"$(touch PWNED) `id` *"_qs, u"line\nbreak"_qs};
        // printf is found on the command PATH; "%s" repeats for every argument.
        const ShellResult r = CommandRunner::runBlocking(
            ProgramCall{u"printf"_qs, QStringList{u"[%s]"_qs} + arguments, dir.path()}, 10);
        const ShellResult where =
            CommandRunner::runBlocking(ProgramCall{u"pwd"_qs, {u"-P"_qs}, dir.path()}, 10);
        // Restored ahead of the checks, because a failing QVERIFY returns from the function at
        // once.
        qputenv("SHELL", saved);
        QVERIFY2(r.success, qPrintable(r.output));
        // The brackets make empty words and word borders visible: the first two arguments give
        // "[-n][]".
        QString expected;
        for (const QString& argument : arguments)
            expected += u'[' + argument + u']';
        QCOMPARE(r.output, expected);
        QVERIFY(!QFile::exists(dir.filePath(u"PWNED"_qs)));
        QVERIFY(where.success);
        // The -P option prints the path with symbolic links resolved, so the temporary folder's
        // path must be made canonical to match.
        QCOMPARE(where.output, QDir(dir.path()).canonicalPath());
    }

    // Program calls fail cleanly, and keep the shell runs' time-out and output cap.
    void programCallLimits()
    {
        const ShellResult missing =
            CommandRunner::runBlocking(ProgramCall{u"no-such-program-here"_qs, {}, {}}, 5);
        QVERIFY(!missing.success);
        QVERIFY(
            !CommandRunner::runBlocking(ProgramCall{u"/nonexistent/tool"_qs, {}, {}}, 5).success);
        QVERIFY(!CommandRunner::runBlocking(ProgramCall{u"true"_qs, {}, u"/nonexistent/dir"_qs}, 5)
                     .success);
        QCOMPARE(CommandRunner::runBlocking(ProgramCall{u"false"_qs, {}, {}}, 5).success, false);
        QCOMPARE(CommandRunner::runBlocking(ProgramCall{u"true"_qs, {}, {}}, 5).success, true);

        // "xy\n" over and over: the cap falls just after an "x", so trimming takes nothing off.
        const ShellResult capped =
            CommandRunner::runBlocking(ProgramCall{u"yes"_qs, {u"xy"_qs}, {}}, 20);
        // With a cap of 65536, 65536 / 3 is 21845 whole "xy\n" groups, or 65535 characters, and
        // the final "x" fills the last place.
        QCOMPARE(capped.output, u"xy\n"_qs.repeated(CommandRunner::outputCap / 3) + u'x');
        QVERIFY(!capped.success);
        const ShellResult late =
            CommandRunner::runBlocking(ProgramCall{u"sleep"_qs, {u"30"_qs}, {}}, 1);
        QCOMPARE(late.output, u"Timed out after 1s"_qs);
        QVERIFY(!late.success);
    }

    // The asynchronous form runs program calls too.
    void programCallAsync()
    {
        CommandRunner runner;
        QObject context;
        std::optional<ShellResult> result;
        runner.run(ProgramCall{u"echo"_qs, {u"it's"_qs, u"fine"_qs}, {}}, 10, &context,
                   [&](const ShellResult& r) { result = r; });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 8000);
        // echo joins its arguments with one space, and its closing newline is trimmed. The extra
        // parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(*result, (ShellResult{u"it's fine"_qs, true}));
    }

    // Runs are asynchronous: several at once, completions on the main thread, in finishing
    // order rather than starting order.
    void concurrentRuns()
    {
        CommandRunner runner;
        QObject context;
        QStringList finished;
        runner.run(u"sleep 1; echo slow"_qs, 10, &context, [&](const ShellResult& r) {
            QVERIFY(QThread::currentThread() == QCoreApplication::instance()->thread());
            finished << r.output;
        });
        runner.run(u"echo fast"_qs, 10, &context, [&](const ShellResult& r) {
            QVERIFY(QThread::currentThread() == QCoreApplication::instance()->thread());
            finished << r.output;
        });
        // Holds even if a command has already ended, since completions arrive on this thread and
        // the event loop has not turned yet.
        QVERIFY(finished.isEmpty()); // run() returned before anything finished
        QTRY_COMPARE_WITH_TIMEOUT(finished, (QStringList{u"fast"_qs, u"slow"_qs}), 8000);
    }

    // A completion whose context went away is dropped.
    void contextGone()
    {
        CommandRunner runner;
        bool called = false;
        auto context = std::make_unique<QObject>();
        runner.run(u"sleep 0.3"_qs, 10, context.get(), [&](const ShellResult&) { called = true; });
        context.reset();
        QObject probe;
        bool probed = false;
        // The second run outlasts the first, so once its completion arrives the first one has had
        // its chance to be delivered. Without this probe, an unset flag could just mean that too
        // little time had passed.
        runner.run(u"sleep 0.6"_qs, 10, &probe, [&](const ShellResult&) { probed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(probed, 8000);
        QVERIFY(!called);
    }

    // Destroying the runner ends commands still running instead of leaving them behind.
    void runnerGoneEndsCommands()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(u"pid"_qs);
        // Outlives the runner, so the command's end can be put down to the runner's destruction
        // and not to a lost context.
        QObject context;
        {
            CommandRunner runner;
            runner.run(u"echo $$ > "_qs + ShellQuote::quote(pidFile) + u"; sleep 30"_qs, 60,
                       &context, [](const ShellResult&) {});
            // Waits until the shell has really started, otherwise the runner could be destroyed
            // with no process to end.
            QTRY_VERIFY_WITH_TIMEOUT(readPid(pidFile) > 0, 5000);
        }
        // Runs right after the closing brace destroys the runner, so the destructor has to wait
        // for the process to be gone, not merely signal it.
        QVERIFY(processGone(readPid(pidFile)));
    }
};

// Sets up a QCoreApplication, which gives the asynchronous tests their event loop without needing
// a display.
QTEST_GUILESS_MAIN(TestCommandRunner)
#include "tst_commandrunner.moc"
