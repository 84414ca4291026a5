/*
 * Runs an external program to its end and hands back its exit code and the start of both output
 * streams. The run function turns a missing program, a failed start, a timeout or a crash into an
 * error; output builds on it and also treats a non-zero exit status as one. Calls block the
 * calling thread while they wait.
 */
#include "HostProgram.h"

#include <QProcess>
#include <QStandardPaths>

namespace HostProgram {
namespace {
constexpr qint64 outputCap = 16384;

QString firstLine(const QString& text)
{
    // Trimming comes first so that leading blank lines do not give an empty message: "\n\nbad
    // key\nusage" gives "bad key".
    return text.trimmed().section(QLatin1Char('\n'), 0, 0).left(200);
}
} // namespace

QString path(const QString& program)
{
    return QStandardPaths::findExecutable(program);
}

Result<Output> run(const QString& program, const QStringList& arguments, double timeout)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return Error{QStringLiteral("%1 is not installed").arg(program)};
    QProcess process;
    // A tool that tries to read input meets end of file at once instead of waiting until the
    // deadline.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, arguments);
    const int ms = int(timeout * 1000);
    if (!process.waitForStarted(ms))
        return Error{QStringLiteral("%1 could not start").arg(program)};
    if (!process.waitForFinished(ms)) {
        process.kill();
        process.waitForFinished(1000);
        return Error{QStringLiteral("%1 did not answer within %2 s").arg(program).arg(timeout)};
    }
    // QProcess gives a meaningful exit code only after a normal exit.
    if (process.exitStatus() != QProcess::NormalExit)
        return Error{QStringLiteral("%1 crashed").arg(program)};
    Output out;
    out.exitCode = process.exitCode();
    out.standardOutput = QString::fromUtf8(process.read(outputCap));
    // read() takes from the current channel, standard output by default, so standard output has to
    // be read before this switch.
    process.setReadChannel(QProcess::StandardError);
    out.standardError = QString::fromUtf8(process.read(outputCap));
    return out;
}

Result<QString> output(const QString& program, const QStringList& arguments, double timeout)
{
    const Result<Output> result = run(program, arguments, timeout);
    if (!result)
        return Error{result.error()};
    if (result->exitCode != 0) {
        const QString why = firstLine(result->standardError);
        return Error{
            why.isEmpty()
                ? QStringLiteral("%1 failed (exit status %2)").arg(program).arg(result->exitCode)
                : QStringLiteral("%1 failed: %2").arg(program, why)};
    }
    return result->standardOutput.trimmed();
}

} // namespace HostProgram
