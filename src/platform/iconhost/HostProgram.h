#pragma once

#include "Result.h"

#include <QString>
#include <QStringList>

/// Runs one of the desktop's own tools with an argument list (never through a shell), with a
/// deadline, no input and a bounded output.
namespace HostProgram {

struct Output final {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

/// The tool's output whatever its exit status; an error when it is missing, cannot start,
/// crashes or does not finish within `timeout` seconds (it is killed then).
Result<Output> run(const QString& program, const QStringList& arguments, double timeout);
/// The same, where only a zero exit status counts: its standard output, trimmed.
Result<QString> output(const QString& program, const QStringList& arguments, double timeout);
/// Where `program` is found on PATH; empty when it is not.
QString path(const QString& program);

} // namespace HostProgram
