#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QThreadPool;

/// What a shell run produced: its trimmed output (standard output and error together) and
/// whether it exited normally with status 0.
struct ShellResult final {
    QString output;
    bool success = false;
    bool operator==(const ShellResult&) const = default;
};

/// A program Tessaly composes itself (an archiver, a shortcut script): it runs directly with
/// its arguments, so no shell ever reads a file or shortcut name.
struct ProgramCall final {
    /// An absolute path, or a bare name looked up in the command PATH.
    QString program;
    QStringList arguments;
    /// The folder it starts in; empty keeps this process's.
    QString workingFolder;
    bool operator==(const ProgramCall&) const = default;
};

/// Runs command lines through the user's shell, or programs with an argument list, with a
/// deadline and a 64 KiB output cap.
/// Runs happen on their own background threads, several at once; the main thread never
/// waits. Each command gets its own process group, so a time-out or the cap ends the whole
/// command, not just the shell.
class CommandRunner final {
public:
    static constexpr qsizetype outputCap = 65536;

    CommandRunner();
    /// Stops the commands still running (SIGTERM, then SIGKILL a second later) and waits for
    /// their threads; their completions are dropped.
    ~CommandRunner();
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    /// The process-wide runner.
    static CommandRunner& shared();

    /// What ends a run besides its deadline: only this runner's end, or also the end of the
    /// run's context (for runs whose result is worthless once their owner moved on).
    enum class Lifetime { runner, context };

    /// Starts `command` with a deadline of `timeout` seconds and returns at once; `completion`
    /// is called on `context`'s thread (dropped when `context` is gone by then). With
    /// `Lifetime::context`, destroying `context` also stops the command, as a time-out would.
    void run(const QString& command, double timeout, QObject* context,
             std::function<void(const ShellResult&)> completion,
             Lifetime lifetime = Lifetime::runner);
    /// The same for a program with its arguments, no shell in between.
    void run(const ProgramCall& call, double timeout, QObject* context,
             std::function<void(const ShellResult&)> completion,
             Lifetime lifetime = Lifetime::runner);

    /// Ends the runs that share it early, as if they had timed out.
    struct Cancel;

    /// The blocking form, for background threads and tests. `cancel`, when given and raised,
    /// ends the run early as if it had timed out.
    static ShellResult runBlocking(const QString& command, double timeout,
                                   const Cancel* cancel = nullptr);
    static ShellResult runBlocking(const ProgramCall& call, double timeout,
                                   const Cancel* cancel = nullptr);

    /// The shell's call for a command line: $SHELL -c COMMAND.
    static ProgramCall shellCall(const QString& command);
    /// The executable a call's program names: itself when it holds a "/", else the first
    /// match in the command PATH; empty when there is none.
    static QString programPath(const QString& program);

    /// The shell commands run through: $SHELL when it is an absolute executable, else /bin/sh.
    static QString shellPath();
    /// PATH for the command: the fixed prefix, then the inherited PATH.
    static QString commandPath(const QString& inherited);
    /// "Timed out after Ns", N the time-out truncated to whole seconds.
    static QString timedOutText(double timeout);

private:
    static ShellResult runBlocking(const ProgramCall& call, double timeout, const Cancel* cancel,
                                   const Cancel* stop);

    std::unique_ptr<QThreadPool> m_pool;
    std::shared_ptr<Cancel> m_cancel;
};
